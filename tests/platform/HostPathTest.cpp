/*
 * Checks HostPath against a table of environment settings. Each row sets the drive C variable and
 * HOME, clears the drive D variable, and gives the host path expected, or none. EnvSetting changes
 * one variable for a scope and restores it on destruction, so rows do not leak into one another or
 * into later tests.
 */
#include "platform/HostPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class EnvSetting {
public:
    // The old value is copied into a string because the pointer getenv returns may not survive the
    // setenv or unsetenv that follows.
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvSetting() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Not copied: the name must outlive the object, which the string literals passed here do.
    const char* name_;
    std::optional<std::string> old_;
};

struct PathRow {
    const char* name;
    const char* driveC; // nullptr: unset
    const char* home;
    const char* path;
    std::optional<std::string> expected;
};

class HostPathTable : public ::testing::TestWithParam<PathRow> {};

TEST_P(HostPathTable, MapsDrivePaths) {
    const PathRow row = GetParam();
    // Drive D is cleared so that the d: row finds no folder, whatever the machine has set.
    EnvSetting drive("ULMARIKA_DRIVE_C", row.driveC);
    EnvSetting driveD("ULMARIKA_DRIVE_D", nullptr);
    EnvSetting home("HOME", row.home);
    EXPECT_EQ(HostPath(row.path), row.expected) << row.path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostPathTable,
    ::testing::Values(
        PathRow{"DriveFolderFromTheSetting", "/srv/lab", "/home/u", "c:\\result.log",
                "/srv/lab/result.log"},
        PathRow{"SettingWithTrailingSlash", "/srv/lab/", "/home/u", "c:\\result.log",
                "/srv/lab/result.log"},
        PathRow{"FoldersBelowTheRoot", "/srv/lab", "/home/u", "C:\\logs\\2026\\result.log",
                "/srv/lab/logs/2026/result.log"},
        PathRow{"HomeWithoutSetting", nullptr, "/home/u", "c:\\result.log", "/home/u/result.log"},
        PathRow{"HomeWithEmptySetting", "", "/home/u", "c:\\result.log", "/home/u/result.log"},
        PathRow{"NoFolderForDriveC", nullptr, nullptr, "c:\\result.log", std::nullopt},
        PathRow{"NoFolderForDriveD", "/srv/lab", "/home/u", "d:\\result.log", std::nullopt},
        PathRow{"HostPathUnchanged", "/srv/lab", "/home/u", "/tmp/plain.log", "/tmp/plain.log"},
        PathRow{"RelativePathUnchanged", "/srv/lab", "/home/u", "relative.log", "relative.log"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
