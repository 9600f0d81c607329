#pragma once

#include <string>
#include <string_view>

// A new folder that only its owner may enter (mode 0700), named prefix-XXXXXX in the folder
// for temporary files: $TMPDIR where that is an absolute path, else /tmp.
struct PrivateFolder {
    std::string path; // empty when it could not be made
    int error = 0;    // errno of the failure
};

PrivateFolder MakePrivateFolder(std::string_view prefix);
