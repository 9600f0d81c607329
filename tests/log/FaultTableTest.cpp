// Every system call the log's two operations make, made to fail in turn: the operation must
// raise that failure's code, leave the file's bytes as its rules say (untouched, or cut and
// nothing more), keep no descriptor or lock, and let the next operation through.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/log/FaultInjection.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InodeFlags.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);
// An earlier participant's record; and the same with a 0E marker among the last bytes, whose
// cut leaves exactly that record.
const std::string Earlier = "\r\nSidorova Olga 9";
const std::string Marked = Earlier + "\x0e" + "left by a crash";
const std::string Head = "\r\nPetrov Ivan ";
const std::string NextHead = "\r\nKuzmin Oleg ";

enum class Operation { Register, Finish };
enum class Start { NoLog, Log, MarkedLog };
// Injected: the shim fails the call. The others fail it for real: a size limit just past
// the file's end makes a short write, whose part in the file is taken back with the failure;
// an append-only file refuses the cut. ShortRead: the read of the tail comes back a byte
// short of the size just measured, so the end is not known and nothing may be written.
enum class Way { Injected, SizeLimit, AppendOnly, ShortRead };

struct Row {
    const char* name;
    Operation operation;
    Start start;
    Way way;
    SystemCall call;
    int err;
    int nth; // which call of that kind on the log fails
    int code;
    std::optional<std::string> after; // no value: no file
    std::string afterNext;            // once the next registration went through
    Strike strike = Strike::Once;
};

constexpr std::size_t ShortBy = 3; // bytes the size limit lets through

const Row Rows[] = {
    // The creation of a missing log: its open, its lock, its close, then the open to append.
    {"CreateOpen",
     Operation::Register,
     Start::NoLog,
     Way::Injected,
     SystemCall::Open,
     EACCES,
     1,
     5,
     {},
     NextHead},
    {"CreateLock", Operation::Register, Start::NoLog, Way::Injected, SystemCall::Lock, ENOLCK, 1,
     10037, "", NextHead},
    {"CreateClose", Operation::Register, Start::NoLog, Way::Injected, SystemCall::Close, EIO, 1,
     10005, "", NextHead},
    {"OpenAfterCreate", Operation::Register, Start::NoLog, Way::Injected, SystemCall::Open, EIO, 2,
     10005, "", NextHead},
    // The open to append and its look at the tail.
    {"FinishOpen", Operation::Finish, Start::Log, Way::Injected, SystemCall::Open, EIO, 1, 10005,
     Earlier, Earlier + NextHead},
    {"FinishOpenTooMany", Operation::Finish, Start::Log, Way::Injected, SystemCall::Open, EMFILE, 1,
     4, Earlier, Earlier + NextHead},
    // A lock kept by another open is waited for, then reported; one refused once is waited
    // out (the system reports a held lock with either code).
    {"FinishLockHeld", Operation::Finish, Start::Log, Way::Injected, SystemCall::Lock, EAGAIN, 1,
     32, Earlier, Earlier + NextHead, Strike::FromThenOn},
    {"FinishLockRefusedOnce", Operation::Finish, Start::Log, Way::Injected, SystemCall::Lock,
     EACCES, 1, 0, Earlier + "7", Earlier + "7" + NextHead},
    {"RegisterLock", Operation::Register, Start::Log, Way::Injected, SystemCall::Lock, ENOLCK, 1,
     10037, Earlier, Earlier + NextHead},
    {"FinishStatx", Operation::Finish, Start::Log, Way::Injected, SystemCall::Statx, EIO, 1, 10005,
     Earlier, Earlier + NextHead},
    {"FinishPread", Operation::Finish, Start::Log, Way::Injected, SystemCall::Pread, EIO, 1, 10005,
     Earlier, Earlier + NextHead},
    {"RegisterPread", Operation::Register, Start::MarkedLog, Way::Injected, SystemCall::Pread, EIO,
     1, 10005, Marked, Earlier + NextHead},
    {"FinishShortRead", Operation::Finish, Start::Log, Way::ShortRead, SystemCall::Pread, 0, 1,
     10005, Earlier, Earlier + NextHead},
    {"RegisterShortRead", Operation::Register, Start::MarkedLog, Way::ShortRead, SystemCall::Pread,
     0, 1, 10005, Marked, Earlier + NextHead},
    // A failed cut writes nothing: the record never lands after the marker.
    {"FinishCut", Operation::Finish, Start::MarkedLog, Way::Injected, SystemCall::Ftruncate, EIO, 1,
     10005, Marked, Earlier + NextHead},
    {"RegisterCut", Operation::Register, Start::MarkedLog, Way::Injected, SystemCall::Ftruncate,
     EIO, 1, 10005, Marked, Earlier + NextHead},
    {"FinishCutAppendOnly", Operation::Finish, Start::MarkedLog, Way::AppendOnly,
     SystemCall::Ftruncate, EPERM, 1, 5, Marked, Earlier + NextHead},
    // The write, the flush to the disk and the close.
    {"FinishWriteDiskFull", Operation::Finish, Start::Log, Way::Injected, SystemCall::Write, ENOSPC,
     1, 112, Earlier, Earlier + NextHead},
    {"RegisterWrite", Operation::Register, Start::MarkedLog, Way::Injected, SystemCall::Write, EIO,
     1, 10005, Earlier, Earlier + NextHead},
    {"RegisterShortWrite", Operation::Register, Start::Log, Way::SizeLimit, SystemCall::Write,
     EFBIG, 2, 10027, Earlier, Earlier + NextHead},
    {"FinishSync", Operation::Finish, Start::Log, Way::Injected, SystemCall::Fdatasync, EIO, 1,
     10005, Earlier + "7", Earlier + "7" + NextHead},
    {"RegisterSyncDiskFull", Operation::Register, Start::Log, Way::Injected, SystemCall::Fdatasync,
     ENOSPC, 1, 112, Earlier + Head, Earlier + Head + NextHead},
    {"FinishClose", Operation::Finish, Start::Log, Way::Injected, SystemCall::Close, EIO, 1, 10005,
     Earlier + "7", Earlier + "7" + NextHead},
    {"RegisterClose", Operation::Register, Start::Log, Way::Injected, SystemCall::Close, EDQUOT, 1,
     112, Earlier + Head, Earlier + Head + NextHead},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The raised error's code, 0 for none, -1 for anything that is not an I/O error.
int CodeOf(const std::function<void()>& op) {
    try {
        op();
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    } catch (...) {
        return -1;
    }
    return 0;
}

std::optional<std::string> BytesOf(const std::string& path) {
    if (!fs::exists(path))
        return std::nullopt;
    return ReadBytes(path);
}

// A file-size limit this many bytes past the end of the file, for as long as it lives; the
// signal the limit raises is ignored, so the write itself reports it.
class SizeLimit {
public:
    explicit SizeLimit(const std::string& path) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path) + ShortBy);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

class FaultTable : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override { ForgetOwnRecord(); }
    void TearDown() override {
        DisarmFault();
        SetInodeFlag(drive.Log(), InodeFlag::AppendOnly, false);
    }
    TempDrive drive;
};

TEST_P(FaultTable, FailsWithItsCodeAndLeavesTheLogAsItsRulesSay) {
    const Row& row = GetParam();
    if (row.start == Start::Log)
        WriteBytes(drive.Log(), Earlier);
    else if (row.start == Start::MarkedLog)
        WriteBytes(drive.Log(), Marked);
    if (row.way == Way::AppendOnly && !SetInodeFlag(drive.Log(), InodeFlag::AppendOnly, true))
        GTEST_SKIP() << "this file system or user cannot mark files append-only";

    const auto operation = [&] {
        if (row.operation == Operation::Register)
            OpenHeader(Path, "Petrov", "Ivan");
        else
            AppendScore(Path, 7);
    };
    const int before = OpenDescriptorCount();
    int code;
    if (row.way == Way::SizeLimit) {
        SizeLimit limit(drive.Log());
        code = CodeOf(operation);
    } else {
        if (row.way == Way::Injected)
            ArmFault(drive.Log(), row.call, row.err, row.nth, row.strike);
        else if (row.way == Way::ShortRead)
            ArmShortRead(drive.Log());
        code = CodeOf(operation);
        if (row.way != Way::AppendOnly) {
            EXPECT_TRUE(FaultDelivered())
                << SystemCallName(row.call) << " #" << row.nth << " was never made";
        }
        DisarmFault();
    }
    SetInodeFlag(drive.Log(), InodeFlag::AppendOnly, false);

    EXPECT_EQ(code, row.code);
    EXPECT_FALSE(LogFile.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), before) << "a failed step left a descriptor open";
    const auto after = BytesOf(drive.Log());
    ASSERT_EQ(after.has_value(), row.after.has_value()) << "whether the log exists";
    if (after) {
        EXPECT_TRUE(FileHolds(drive.Log(), *row.after));
    }

    // A descriptor or lock left behind would refuse this with code 32.
    EXPECT_EQ(CodeOf([] { OpenHeader(Path, "Kuzmin", "Oleg"); }), 0);
    EXPECT_TRUE(FileHolds(drive.Log(), row.afterNext));
}

INSTANTIATE_TEST_SUITE_P(EveryCall, FaultTable, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// A step that failed, then the pupil's next finish: the count lands on a whole record of this
// run, whatever the failure left in the log.
struct ThenFinish {
    const char* name;
    Operation failing; // a finish fails after a registration that went through
    SystemCall call;
    int nth;
    std::string expected;
};

const std::string LongHead = "\r\n" + std::string(200, 'S') + " Ivan ";

const ThenFinish ThenFinishRows[] = {
    // Blocks of 128 bytes already written stay; the finish writes the head again whole.
    {"RegistrationCutShortAfterItsFirstBlock", Operation::Register, SystemCall::Write, 2,
     Earlier + LongHead.substr(0, 128) + LongHead + "7"},
    {"RegistrationWhoseHeadLandedButNotItsFlush", Operation::Register, SystemCall::Fdatasync, 1,
     Earlier + LongHead + LongHead + "7"},
    // A failed write takes its bytes back: the retry finds the record last as it was.
    {"FinishWhoseWriteFailed", Operation::Finish, SystemCall::Write, 1, Earlier + LongHead + "7"},
    // The count is in the log though the pupil was told it failed: the retry writes it again
    // on the head written again, and the reader joins both to the pupil.
    {"FinishWhoseCountLandedButNotItsFlush", Operation::Finish, SystemCall::Fdatasync, 1,
     Earlier + LongHead + "7" + LongHead + "7"},
};

void PrintTo(const ThenFinish& row, std::ostream* os) {
    *os << row.name;
}

class FailedThenFinished : public ::testing::TestWithParam<ThenFinish> {
protected:
    void SetUp() override { ForgetOwnRecord(); }
    void TearDown() override { DisarmFault(); }
    TempDrive drive;
};

TEST_P(FailedThenFinished, TheCountLandsOnAWholeRecordOfThisRun) {
    const ThenFinish& row = GetParam();
    WriteBytes(drive.Log(), Earlier);
    const auto registration = [] { OpenHeader(Path, std::string(200, 'S'), "Ivan"); };
    if (row.failing == Operation::Finish) {
        ASSERT_EQ(CodeOf(registration), 0);
    }
    ArmFault(drive.Log(), row.call, EIO, row.nth);
    EXPECT_GT(CodeOf(row.failing == Operation::Register ? std::function<void()>(registration)
                                                        : [] { AppendScore(Path, 7); }),
              0);
    EXPECT_TRUE(FaultDelivered());
    DisarmFault();
    EXPECT_EQ(CodeOf([] { AppendScore(Path, 7); }), 0);
    EXPECT_TRUE(FileHolds(drive.Log(), row.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FailedThenFinished, ::testing::ValuesIn(ThenFinishRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The open to append fails on its own, before any check: it must not keep the file open
// (and locked) for whoever checks later.
class FailedAppend : public DriveTest {};

TEST_F(FailedAppend, ClosesTheFileAtOnce) {
    for (const SystemCall call :
         {SystemCall::Lock, SystemCall::Statx, SystemCall::Pread, SystemCall::Ftruncate}) {
        WriteBytes(drive.Log(), Marked);
        const int before = OpenDescriptorCount();
        TextFile file;
        file.Assign(Path);
        ArmFault(drive.Log(), call, EIO);
        file.Append();
        EXPECT_TRUE(FaultDelivered()) << SystemCallName(call);
        DisarmFault();
        EXPECT_FALSE(file.IsOpen()) << SystemCallName(call);
        EXPECT_EQ(OpenDescriptorCount(), before) << SystemCallName(call);
        EXPECT_TRUE(FileHolds(drive.Log(), Marked)) << SystemCallName(call);
    }
}

} // namespace
