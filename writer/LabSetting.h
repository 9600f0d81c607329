#pragma once

#include <string>
#include <sys/types.h>

// Where the lab's log lies, as the one setting that only root may change says. A line
// "folder=/srv/ulmarika/class" names the log's folder; lines starting with '#' are notes.
struct LabSetting {
    enum class State { NoLab, Refused, Ready } state = State::NoLab;
    std::string folder;  // Ready: the folder's real path
    std::string problem; // Refused: what is wrong, for the administrator
};

// NoLab when there is no setting file. Refused when the file, or a folder above it, may be
// changed by anyone but root, or it names no absolute folder.
LabSetting ReadLabSetting(const std::string& settingPath);

// An empty text when the log's folder is fit for the writer of this group: owned by root,
// of the writer's group, writable by nobody else (the folders above it by root alone, or
// sticky); else what is wrong.
std::string FolderProblem(const std::string& folder, gid_t writerGroup);

// An empty text when the path and every folder above it belong to root and no one else may
// change them (a sticky folder keeps others from replacing what root put in it).
std::string RootOnlyProblem(const std::string& realPath);
