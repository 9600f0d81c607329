#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

// A fresh folder that stands for drive C during one test, so "c:\result.log" lands in it.
// The previous setting comes back and the folder goes when the test ends. On Windows the
// drive is C: itself, and only the log is removed before and after.
class TempDrive {
public:
    TempDrive();
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& Root() const { return root_; }
    // Where the log "c:\result.log" lies on this system.
    std::string Log() const { return root_ + "/result.log"; }
    // Points drive C somewhere else for the rest of the test (not on Windows, where drive C is
    // the system's own).
    void Redirect(const std::string& root);

private:
    std::string root_;
    std::optional<std::string> previous_;
};

class DriveTest : public ::testing::Test {
protected:
    TempDrive drive;
};
