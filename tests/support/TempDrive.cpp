/*
 * Makes a private folder under $TMPDIR, or /tmp when that is unset or empty, and points
 * ULMARIKA_DRIVE_C at it while the object lives. The destructor puts back the earlier value, or
 * unsets the variable, and deletes the folder.
 */
#include "TempDrive.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {
constexpr const char* DriveVariable = "ULMARIKA_DRIVE_C";
}

TempDrive::TempDrive() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulmarika-test-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    root_ = buffer.data();
    if (const char* old = std::getenv(DriveVariable))
        previous_ = old;
    ::setenv(DriveVariable, root_.c_str(), 1);
}

TempDrive::~TempDrive() {
    if (previous_)
        ::setenv(DriveVariable, previous_->c_str(), 1);
    else
        ::unsetenv(DriveVariable);
    // Removal errors are swallowed so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempDrive::Redirect(const std::string& root) {
    ::setenv(DriveVariable, root.c_str(), 1);
}
