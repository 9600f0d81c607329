#include "tests/support/TempDrive.h"

#include <filesystem>

// On Windows drive C is the system's own, the Wine prefix's when the tests run under Wine, so
// "c:\result.log" is that very file: it is removed before and after each test, and tests that
// use it never run at the same time (their CTest resource lock). Redirect has no meaning here.
namespace {

// A test may leave the log read-only, which Windows would refuse to delete.
void RemoveLog(const std::string& log) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(log, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(log, ignored);
}

} // namespace

TempDrive::TempDrive() : root_("c:") {
    RemoveLog(Log());
}

TempDrive::~TempDrive() {
    RemoveLog(Log());
}
