// Reading a log: the system's reason for each failure, and a log that is only looked at.
#include "platform/ReadOnlyFile.h"
#include "tests/support/Child.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

const std::string Log = "\r\nA B 7";

struct FailureCase {
    const char* name;
    std::function<std::string(const TempDrive&)> prepare; // returns the path to read
    int error;
};

class ReadWholeFileFails : public ::testing::TestWithParam<FailureCase> {
protected:
    TempDrive drive;
};

TEST_P(ReadWholeFileFails, WithTheSystemsReason) {
    const FileContents contents = ReadWholeFile(GetParam().prepare(drive));
    EXPECT_EQ(contents.Error, GetParam().error) << std::strerror(contents.Error);
    EXPECT_TRUE(contents.Bytes.empty());
}

const FailureCase Failures[] = {
    {"NoSuchFile", [](const TempDrive& d) { return d.Log(); }, ENOENT},
    {"NoSuchFolder", [](const TempDrive& d) { return d.Root() + "/gone/result.log"; }, ENOENT},
    {"AFolder", [](const TempDrive& d) { return d.Root(); }, EISDIR},
    {"AFileOnTheWay",
     [](const TempDrive& d) {
         WriteBytes(d.Log(), Log);
         return d.Log() + "/result.log";
     },
     ENOTDIR},
};

INSTANTIATE_TEST_SUITE_P(Paths, ReadWholeFileFails, ::testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.name); });

class ReadingALog : public DriveTest {
protected:
    // Lets the unprivileged user into the folder, so only the file's own bits decide.
    void OpenFolder() { ASSERT_EQ(::chmod(drive.Root().c_str(), 0755), 0); }

    std::string ReadAsUnprivileged() {
        const std::string path = drive.Log();
        return RunInChild([&] {
            if (!BecomeUnprivileged())
                return std::string("cannot drop privileges");
            const FileContents contents = ReadWholeFile(path);
            return contents.Error ? std::string(std::strerror(contents.Error)) : contents.Bytes;
        });
    }
};

TEST_F(ReadingALog, NoPermissionIsRefusedWithTheSystemsReason) {
    OpenFolder();
    WriteBytes(drive.Log(), Log);
    ASSERT_EQ(::chmod(drive.Log().c_str(), 0200), 0);
    EXPECT_EQ(ReadAsUnprivileged(), std::strerror(EACCES));
}

// A log the reader could not write (read-only, someone else's) reads all the same: the
// reader never asks for more than reading.
TEST_F(ReadingALog, ReadsALogItMayOnlyRead) {
    OpenFolder();
    WriteBytes(drive.Log(), Log);
    ASSERT_EQ(::chmod(drive.Log().c_str(), 0444), 0);
    EXPECT_EQ(ReadAsUnprivileged(), Log);
}

TEST_F(ReadingALog, ReadsALogAWriterHoldsLockedAndLeavesItAsItWas) {
    WriteBytes(drive.Log(), Log);
    struct stat before {};
    ASSERT_EQ(::stat(drive.Log().c_str(), &before), 0);
    {
        LockHolder writer(drive.Log());
        ASSERT_TRUE(writer.Holding());
        const FileContents contents = ReadWholeFile(drive.Log());
        EXPECT_EQ(contents.Error, 0) << std::strerror(contents.Error);
        EXPECT_EQ(contents.Bytes, Log);
        EXPECT_TRUE(contents.HeldByWriter);
    }
    EXPECT_FALSE(ReadWholeFile(drive.Log()).HeldByWriter);
    // Nor did reading take a lock of its own that would keep the next writer out.
    LockHolder next(drive.Log());
    EXPECT_TRUE(next.Holding());
    struct stat after {};
    ASSERT_EQ(::stat(drive.Log().c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_TRUE(FileHolds(drive.Log(), Log));
}

TEST_F(ReadingALog, ReadsAnEmptyFileAndOneLargerThanABuffer) {
    WriteBytes(drive.Log(), "");
    FileContents contents = ReadWholeFile(drive.Log());
    EXPECT_EQ(contents.Error, 0);
    EXPECT_EQ(contents.Bytes, "");
    std::string large;
    for (int i = 0; large.size() < 200000; ++i)
        large += "\r\nS" + std::to_string(i) + " F " + std::to_string(i % 11);
    WriteBytes(drive.Log(), large);
    contents = ReadWholeFile(drive.Log());
    EXPECT_EQ(contents.Error, 0);
    EXPECT_EQ(contents.Bytes, large);
}

} // namespace
