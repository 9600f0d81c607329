#pragma once

#include "tests/support/TempDrive.h"

#include <string>
#include <vector>

// A lab in a temporary folder for the writer run in this process (as root): the setting in
// a folder of its own, naming a folder of the process's group that only it may write.
class WriterFolder {
public:
    WriterFolder();
    const std::string& Setting() const { return setting_; }
    const std::string& Folder() const { return folder_; }
    std::string Log() const { return folder_ + "/result.log"; }
    // One request, answered as the program answers it.
    std::string Ask(const std::vector<std::string>& args) const;

private:
    TempDrive drive_;
    std::string setting_;
    std::string folder_;
};

// "ok TOKEN": the token; else empty.
std::string TokenOf(const std::string& answer);
