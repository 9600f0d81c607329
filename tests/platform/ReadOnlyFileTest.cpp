// Reading a log: the system's reason for each failure, what is not a file refused at once, and
// a log that is only looked at.
#include "platform/ReadOnlyFile.h"
#include "tests/support/Child.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Log = "\r\nA B 7";

struct FailureCase {
    const char* name;
    std::function<std::string(const TempDrive&)> prepare; // returns the path to read
    int error;
};

class ReadOnlyFileFails : public ::testing::TestWithParam<FailureCase> {
protected:
    TempDrive drive;
};

TEST_P(ReadOnlyFileFails, WithTheSystemsReason) {
    const ReadOnlyFile file(GetParam().prepare(drive));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), GetParam().error) << std::strerror(file.Error());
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

INSTANTIATE_TEST_SUITE_P(Paths, ReadOnlyFileFails, ::testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.name); });

struct NotAFileCase {
    const char* name;
    std::function<std::string(const TempDrive&)> prepare;
    FileKind kind;
};

class NotAFile : public ::testing::TestWithParam<NotAFileCase> {
protected:
    TempDrive drive;
};

// A pipe that nobody writes would keep a plain open waiting for ever, and a device like
// /dev/zero never ends: each is refused at the open. The open runs in a child with an alarm,
// so that a hang fails the case rather than the whole run.
TEST_P(NotAFile, IsRefusedAtOnce) {
    const std::string path = GetParam().prepare(drive);
    const std::string seen = RunInChild([&] {
        ::alarm(30);
        const ReadOnlyFile file(path);
        return std::string(file.IsOpen() ? "open" : "refused") + " error " +
               std::to_string(file.Error()) + " kind " +
               std::to_string(static_cast<int>(file.Kind()));
    });
    EXPECT_EQ(seen, "refused error 0 kind " + std::to_string(static_cast<int>(GetParam().kind)));
}

const NotAFileCase NotFiles[] = {
    {"FifoWithoutWriter",
     [](const TempDrive& d) {
         const std::string fifo = d.Root() + "/fifo";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
     },
     FileKind::Fifo},
    {"DevZero", [](const TempDrive&) { return std::string("/dev/zero"); }, FileKind::Device},
    {"DevNull", [](const TempDrive&) { return std::string("/dev/null"); }, FileKind::Device},
};

INSTANTIATE_TEST_SUITE_P(Paths, NotAFile, ::testing::ValuesIn(NotFiles),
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
            ReadOnlyFile file(path);
            return file.IsOpen() ? ReadToEnd(file) : std::string(std::strerror(file.Error()));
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
        ReadOnlyFile file(drive.Log());
        ASSERT_TRUE(file.IsOpen()) << std::strerror(file.Error());
        EXPECT_TRUE(file.HeldByWriter());
        EXPECT_EQ(ReadToEnd(file), Log);
    }
    EXPECT_FALSE(ReadOnlyFile(drive.Log()).HeldByWriter());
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

// Read twice, as the table does: the second reading starts again at the first byte.
TEST_F(ReadingALog, ReadsAnEmptyFileAndALargeOneTwice) {
    WriteBytes(drive.Log(), "");
    ReadOnlyFile empty(drive.Log());
    EXPECT_EQ(ReadToEnd(empty), "");
    std::string large;
    for (int i = 0; large.size() < 200000; ++i)
        large += "\r\nS" + std::to_string(i) + " F " + std::to_string(i % 11);
    WriteBytes(drive.Log(), large);
    ReadOnlyFile file(drive.Log());
    EXPECT_EQ(ReadToEnd(file), large);
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(ReadToEnd(file), large);
}

} // namespace
