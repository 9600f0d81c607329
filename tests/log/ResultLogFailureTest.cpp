#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "platform/SharingWait.h"
#include "tests/support/Child.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InodeFlags.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string Path(ResultLogPath);
const std::string Head = "\r\nPetrov Ivan ";

void Register() {
    OpenHeader(Path, "Petrov", "Ivan");
}

class ResultLogFailure : public DriveTest {
protected:
    // The operation fails with this outcome and leaves no file handle behind.
    void ExpectFailure(const std::function<void()>& op, const std::string& expected) {
        const int before = OpenDescriptorCount();
        EXPECT_EQ(Outcome(op), expected);
        EXPECT_FALSE(LogFile.IsOpen());
        EXPECT_EQ(OpenDescriptorCount(), before) << "a failed step left a handle open";
    }
};

TEST_F(ResultLogFailure, DeletedLogFailsTheFinishAndIsNotCreated) {
    Register();
    fs::remove(drive.Log());
    ExpectFailure([] { AppendScore(Path, 4); }, "2 File not found");
    EXPECT_FALSE(fs::exists(drive.Log()));
    Register();
    EXPECT_EQ(Outcome([] { AppendScore(Path, 4); }), "ok");
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "4"));
}

TEST_F(ResultLogFailure, FolderAtThePathFailsTheRegistration) {
    fs::create_directory(drive.Log());
    ExpectFailure(Register, "5 File access denied");
    ExpectFailure([] { AppendScore(Path, 1); }, "5 File access denied");
    EXPECT_TRUE(fs::is_directory(drive.Log()));
    EXPECT_TRUE(fs::is_empty(drive.Log()));
}

TEST_F(ResultLogFailure, MissingDriveFolderIsAnInvalidName) {
    drive.Redirect(drive.Root() + "/no-such-folder");
    ExpectFailure(Register, "3 Invalid filename");
    ExpectFailure([] { AppendScore(Path, 1); }, "3 Invalid filename");
    EXPECT_FALSE(fs::exists(drive.Root() + "/no-such-folder"));
}

TEST_F(ResultLogFailure, OverlongFolderNameIsReported) {
    drive.Redirect(drive.Root() + "/" + std::string(300, 'x'));
    ExpectFailure(Register, "206 I/O error 206");
}

// Another copy that keeps the log open: each operation waits for it a second, then reports
// the sharing violation.
TEST_F(ResultLogFailure, LockKeptByAnotherProcessIsASharingViolation) {
    Register();
    {
        LockHolder other(drive.Log());
        ASSERT_TRUE(other.Holding());
        const std::function<void()> operations[] = {Register, [] { AppendScore(Path, 6); }};
        for (const auto& op : operations) {
            const auto start = Clock::now();
            ExpectFailure(op, "32 I/O error 32");
            const auto waited = Clock::now() - start;
            EXPECT_GE(waited, SharingWaitLimit);
            EXPECT_LT(waited, SharingWaitLimit + 10s) << "the wait is bounded";
        }
        EXPECT_TRUE(FileHolds(drive.Log(), Head)) << "nothing is cut or written before the lock";
    }
    EXPECT_EQ(Outcome([] { AppendScore(Path, 6); }), "ok");
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "6"));
}

// Another copy that is writing when this one comes: the operation waits and goes through.
TEST_F(ResultLogFailure, LockReleasedWithinTheWaitLetsTheOperationThrough) {
    Register();
    const auto start = Clock::now();
    LockHolder other(drive.Log(), 200ms);
    ASSERT_TRUE(other.Holding());
    EXPECT_EQ(Outcome([] { AppendScore(Path, 6); }), "ok");
    EXPECT_GE(Clock::now() - start, 200ms) << "it went through only once the other let go";
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "6"));
}

TEST_F(ResultLogFailure, FullDiskFailsWhereTheBufferReachesTheFile) {
    fs::create_symlink("/dev/full", drive.Log());
    // A short head meets the disk at the close, a long one already in the middle step.
    ExpectFailure(Register, "112 I/O error 112");
    ExpectFailure([] { OpenHeader(Path, std::string(200, 'S'), "Ivan"); }, "112 I/O error 112");
    ExpectFailure([] { AppendScore(Path, 3); }, "112 I/O error 112");
    fs::remove(drive.Log());
    EXPECT_EQ(Outcome(Register), "ok");
    EXPECT_TRUE(FileHolds(drive.Log(), Head));
}

// A write that fails on the real log file must not keep it open: the next operation of the
// same process would otherwise meet its own lock.
TEST_F(ResultLogFailure, AFailedWriteDoesNotLockTheLogForTheRestOfTheRun) {
    Register();
    const std::string result = RunInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full = limit;
        limit.rlim_cur = static_cast<rlim_t>(Head.size());
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Over 128 bytes: the first block fails while the file is open in the middle step.
        std::string outcomes = Outcome([] { OpenHeader(Path, std::string(200, 'S'), "I"); });
        ::setrlimit(RLIMIT_FSIZE, &full);
        outcomes += " | " + Outcome([] { AppendScore(Path, 5); });
        return outcomes;
    });
    EXPECT_EQ(result, "10027 I/O error 10027 | ok");
    // The count belongs to the names of the registration that failed: it comes on their head.
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "\r\n" + std::string(200, 'S') + " I 5"));
}

TEST_F(ResultLogFailure, TooFewFileDescriptors) {
    const std::string result = RunInChild([] {
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        return Outcome(Register);
    });
    EXPECT_EQ(result, "4 Too many open files");
    EXPECT_FALSE(fs::exists(drive.Log()));
}

// Root ignores permission bits, so a read-only log is made to refuse for real: by a child
// that runs as an unprivileged user, or by the file system's immutable flag.
enum class ReadOnly { ModeBits, Immutable };

class ReadOnlyLog : public ::testing::TestWithParam<ReadOnly> {
protected:
    void TearDown() override { SetInodeFlag(drive.Log(), InodeFlag::Immutable, false); }
    TempDrive drive;
};

TEST_P(ReadOnlyLog, RefusesEveryOpen) {
    Register();
    const auto attempts = [] {
        return Outcome(Register) + " | " + Outcome([] { AppendScore(Path, 2); });
    };
    std::string result;
    if (GetParam() == ReadOnly::ModeBits) {
        ::chmod(drive.Log().c_str(), 0444);
        ::chmod(drive.Root().c_str(), 0755);
        result = RunInChild([&] { return BecomeUnprivileged() ? attempts() : "skip"; });
        if (result == "skip")
            GTEST_SKIP() << "cannot run a child as an unprivileged user here";
    } else {
        if (!SetInodeFlag(drive.Log(), InodeFlag::Immutable, true))
            GTEST_SKIP() << "this file system or user cannot mark files immutable";
        result = attempts();
    }
    EXPECT_EQ(result, "5 File access denied | 5 File access denied");
    EXPECT_TRUE(FileHolds(drive.Log(), Head));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyLog,
                         ::testing::Values(ReadOnly::ModeBits, ReadOnly::Immutable),
                         [](const auto& info) {
                             return info.param == ReadOnly::ModeBits ? "ModeBits" : "Immutable";
                         });

} // namespace
