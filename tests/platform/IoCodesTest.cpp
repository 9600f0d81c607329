/*
 * Checks that IoCodeFromErrno turns errno values into the program's I/O codes, and that an
 * EInOutError built from a code reports that code with the matching text. Several errno values
 * share a code. An errno without a mapping becomes 10000 plus the errno, so it cannot collide with
 * a code that has its own message. Cases are named after each errno's symbol.
 */
#include "platform/IoCodes.h"
#include "platform/EInOutError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

struct ErrnoRow {
    int err;
    int code;
    const char* message;
};

class ErrnoToCode : public ::testing::TestWithParam<ErrnoRow> {};

TEST_P(ErrnoToCode, GivesTheWindowsCodeAndItsMessage) {
    const ErrnoRow row = GetParam();
    EXPECT_EQ(IoCodeFromErrno(row.err), row.code);
    // The exception is built from the converted code, so one row checks the mapping and the
    // message together.
    const EInOutError error(IoCodeFromErrno(row.err));
    EXPECT_EQ(error.ErrorCode(), row.code);
    EXPECT_STREQ(error.what(), row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrnoToCode,
    ::testing::Values(
        ErrnoRow{ENOENT, 2, "File not found"}, ErrnoRow{ENOTDIR, 3, "Invalid filename"},
        ErrnoRow{EMFILE, 4, "Too many open files"}, ErrnoRow{ENFILE, 4, "Too many open files"},
        ErrnoRow{EACCES, 5, "File access denied"}, ErrnoRow{EPERM, 5, "File access denied"},
        ErrnoRow{EROFS, 5, "File access denied"}, ErrnoRow{EISDIR, 5, "File access denied"},
        ErrnoRow{ENOSPC, 112, "I/O error 112"}, ErrnoRow{EDQUOT, 112, "I/O error 112"},
        ErrnoRow{ENAMETOOLONG, 206, "I/O error 206"},
        // Unmapped errno values must not land on a code that has a message:
        // EIO is 5, which would read "File access denied".
        ErrnoRow{EIO, 10000 + EIO, "I/O error 10005"},
        ErrnoRow{EFBIG, 10000 + EFBIG, "I/O error 10027"}),
    [](const auto& info) { return std::string(::strerrorname_np(info.param.err)); });

TEST(InOutErrorMessage, FollowsTheCodeTable) {
    // Codes 2 to 5, 100, 101 and 106 have text. The other codes here, zero and a negative one
    // included, read as "I/O error" and the number, e.g. 105 gives "I/O error 105".
    const std::pair<int, const char*> rows[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {105, "I/O error 105"},
        {0, "I/O error 0"},
        {-7, "I/O error -7"},
    };
    for (const auto& [code, message] : rows)
        EXPECT_EQ(InOutErrorMessage(code), message) << "code " << code;
}

} // namespace
