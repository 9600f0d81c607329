#pragma once

#include <string>

// A file written under a name of its own beside its target and moved over the target only
// once it is whole, so that a failure on the way leaves the target as it was. The stage lies
// in the target's folder, so that the move is a rename within one file system.
struct StagedFile {
    std::string path; // empty when it could not be made
    int error = 0;    // errno of the failure
};

// A new empty file ".name-XXXXXX" beside target, made by this call alone.
StagedFile MakeStagedFile(const std::string& target);

// Moves the staged file over the target, which it replaces whole; 0, or the errno of the
// failure.
int CommitStagedFile(const std::string& staged, const std::string& target);

void RemoveStagedFile(const std::string& staged);
