// The log's failures on Windows carry the system's own codes, taken as they are: each case is
// made real on the file system (run as a user other than root, where permissions count).
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);

void Register() {
    OpenHeader(Path, "Petrov", "Ivan");
}

void Finish() {
    AppendScore(Path, 7);
}

struct CodeCase {
    const char* name;
    std::function<void(const std::string& log)> prepare;
    std::function<void()> op;
    std::string expected;
};

class ErrorCodes : public ::testing::TestWithParam<CodeCase> {
protected:
    TempDrive drive;
};

TEST_P(ErrorCodes, AreTheSystemsOwnAndLeaveNoHandleOpen) {
    const CodeCase& c = GetParam();
    c.prepare(drive.Log());
    const int before = OpenDescriptorCount();
    EXPECT_EQ(Outcome(c.op), c.expected);
    EXPECT_FALSE(LogFile.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), before) << "a failed step left a handle open";
}

void Nothing(const std::string&) {}

void ReadOnlyLog(const std::string& log) {
    WriteBytes(log, "\r\nOld One 5");
    ::SetFileAttributesA(log.c_str(), FILE_ATTRIBUTE_READONLY);
}

const CodeCase Cases[] = {
    {"NoLogToFinish", Nothing, Finish, "2 File not found"},
    {"FolderAtThePath", [](const std::string& log) { fs::create_directory(log); }, Register,
     "5 File access denied"},
    {"ReadOnlyLog", ReadOnlyLog, Finish, "5 File access denied"},
    {"ReadOnlyLogRegistering", ReadOnlyLog, Register, "5 File access denied"},
    {"MissingFolder", Nothing, [] { OpenHeader("c:\\no-such-folder\\result.log", "A", "B"); },
     "3 Invalid filename"},
    // Wine's drive Z is the root of the Unix file system: its /dev/full reports a full disk.
    {"FullDisk", Nothing, [] { AppendScore("z:\\dev\\full", 7); }, "112 I/O error 112"},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorCodes, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A record head longer than the buffer goes out in blocks; when the disk fills, nothing of
// the failed block is left behind and the error is the system's.
TEST(FullDisk, FailsTheRegistrationWithTheSystemsCode) {
    EXPECT_EQ(Outcome([] { OpenHeader("z:\\dev\\full", std::string(150, 'S'), "F"); }),
              "112 I/O error 112");
    EXPECT_FALSE(LogFile.IsOpen());
}

} // namespace
