#pragma once

#include <string>

// Opens a file by its host path the way a log in a folder that others can write must be
// opened: a symbolic link at the path is followed only when it belongs to the running user
// or to the folder's owner (a link someone else planted is refused with code 5 and nothing
// is touched), and a file this open creates in a folder its group or everyone may write
// gets that same write permission, so the next user of the folder can append to it.
// On Windows the open shares the file with readers only, and fd is a C run-time descriptor.
struct OpenedFile {
    int fd = -1;
    int code = 0; // the failure's code when fd < 0
    bool created = false;
};

enum class Creation { ExistingOnly, CreateIfMissing };

// flags as for open(2), without O_CREAT (creation says whether one may be made).
OpenedFile OpenGuarded(const std::string& hostPath, int flags, Creation creation);

// On POSIX systems: gives a file just created the group's or everyone's read and write
// permission where its folder gives them write permission. Nothing changes in a private
// folder. (On Windows a new file takes its folder's inheritable access rules by itself.)
void ShareLikeFolder(int fd, const std::string& hostPath);
