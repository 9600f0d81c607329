// Every system call the writer makes on the lab's log, made to fail in turn: the writer must
// answer that failure's code and leave the log's bytes exactly as the program's own log
// operations leave them under the same failure, and keep no descriptor open.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/lab/WriterFolder.h"
#include "tests/log/FaultInjection.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Register faults the registration itself; Finish registers first with nothing armed, so the fault
// can only meet the count's append.
enum class Operation { Register, Finish };
// NoLog leaves no file, so the operation must create the log; Log starts from Earlier; MarkedLog
// starts from Marked.
enum class Start { NoLog, Log, MarkedLog };

// nth is the count of matching calls on the log at which the fault fires, so 2 lets the first
// through; with Strike::FromThenOn every matching call from the nth on fails, not just that one.
struct Row {
    const char* name;
    Operation operation;
    Start start;
    SystemCall call;
    int err;
    int nth;
    Strike strike = Strike::Once;
};

// Each row's name becomes its test's name; every row must name a call the log's own operations
// make, or the test stops at the delivered check.
const Row Rows[] = {
    {"CreateOpen", Operation::Register, Start::NoLog, SystemCall::Open, EACCES, 1},
    {"CreateLock", Operation::Register, Start::NoLog, SystemCall::Lock, ENOLCK, 1},
    {"CreateClose", Operation::Register, Start::NoLog, SystemCall::Close, EIO, 1},
    {"OpenAfterCreate", Operation::Register, Start::NoLog, SystemCall::Open, EIO, 2},
    {"FinishOpen", Operation::Finish, Start::Log, SystemCall::Open, EIO, 1},
    {"FinishOpenTooMany", Operation::Finish, Start::Log, SystemCall::Open, EMFILE, 1},
    {"FinishLockHeld", Operation::Finish, Start::Log, SystemCall::Lock, EAGAIN, 1,
     Strike::FromThenOn},
    {"RegisterLock", Operation::Register, Start::Log, SystemCall::Lock, ENOLCK, 1},
    {"FinishStatx", Operation::Finish, Start::Log, SystemCall::Statx, EIO, 1},
    {"FinishPread", Operation::Finish, Start::Log, SystemCall::Pread, EIO, 1},
    {"RegisterPread", Operation::Register, Start::MarkedLog, SystemCall::Pread, EIO, 1},
    {"RegisterCut", Operation::Register, Start::MarkedLog, SystemCall::Ftruncate, EIO, 1},
    {"FinishWriteDiskFull", Operation::Finish, Start::Log, SystemCall::Write, ENOSPC, 1},
    {"RegisterWrite", Operation::Register, Start::MarkedLog, SystemCall::Write, EIO, 1},
    {"FinishSync", Operation::Finish, Start::Log, SystemCall::Fdatasync, EIO, 1},
    {"RegisterSyncDiskFull", Operation::Register, Start::Log, SystemCall::Fdatasync, ENOSPC, 1},
    {"FinishClose", Operation::Finish, Start::Log, SystemCall::Close, EIO, 1},
    {"RegisterClose", Operation::Register, Start::Log, SystemCall::Close, EDQUOT, 1},
};

// Lets gtest print a failing parameter as its name rather than as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// A log with an earlier record, and one whose 0E marker the next open cuts.
const std::string Earlier = "\r\nSidorova Olga 9";
const std::string Marked = Earlier + "\x0e" + "left by a crash";

void Prepare(const std::string& log, Start start) {
    if (start == Start::Log)
        WriteBytes(log, Earlier);
    else if (start == Start::MarkedLog)
        WriteBytes(log, Marked);
}

// nullopt keeps an absent log apart from an empty one, so the two sides' bytes compare both cases.
std::optional<std::string> BytesOf(const std::string& path) {
    if (!fs::exists(path))
        return std::nullopt;
    return ReadBytes(path);
}

// code stays 0 when no error comes back; delivered records whether the armed call was ever
// reached.
struct Outcome {
    int code = 0;
    std::optional<std::string> bytes;
    bool delivered = false;
};

// The program's own log operations in drive C, with the fault armed for the failing one.
Outcome Direct(const Row& row, const TempDrive& drive) {
    const std::string path(ResultLogPath);
    ForgetOwnRecord();
    Prepare(drive.Log(), row.start);
    Outcome outcome;
    try {
        // Registering before ArmFault keeps this open, lock and write out of the fault's count.
        if (row.operation == Operation::Finish)
            OpenHeader(path, "Petrov", "Ivan");
        ArmFault(drive.Log(), row.call, row.err, row.nth, row.strike);
        if (row.operation == Operation::Register)
            OpenHeader(path, "Petrov", "Ivan");
        else
            AppendScore(path, 7);
    } catch (const EInOutError& e) {
        // The failing operation's code; any other exception type leaves this function uncaught.
        outcome.code = e.ErrorCode();
    }
    // Read before DisarmFault, which resets the state and with it the delivered flag.
    outcome.delivered = FaultDelivered();
    DisarmFault();
    // Read back only after disarming, so the check itself can never be struck.
    outcome.bytes = BytesOf(drive.Log());
    return outcome;
}

Outcome ThroughWriter(const Row& row, const WriterFolder& lab) {
    Prepare(lab.Log(), row.start);
    std::string token;
    // The token comes from a head asked with nothing armed, as Direct registers before arming.
    if (row.operation == Operation::Finish)
        token = TokenOf(lab.Ask({"head", "Petrov", "Ivan"}));
    ArmFault(lab.Log(), row.call, row.err, row.nth, row.strike);
    const std::string answer = row.operation == Operation::Register
                                   ? lab.Ask({"head", "Petrov", "Ivan"})
                                   : lab.Ask({"score", "Petrov", "Ivan", "7", token});
    Outcome outcome;
    outcome.delivered = FaultDelivered();
    DisarmFault();
    // An answer such as "error 5\n" gives 5, since stoi stops at the newline; an answer of any
    // other form leaves code 0.
    if (answer.rfind("error ", 0) == 0)
        outcome.code = std::stoi(answer.substr(6));
    outcome.bytes = BytesOf(lab.Log());
    return outcome;
}

class WriterFaults : public ::testing::TestWithParam<Row> {};

TEST_P(WriterFaults, FailAsTheLogsOwnOperationsFail) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the lab's folders must belong to root: run as root";
    const Row& row = GetParam();
    TempDrive drive;
    const Outcome direct = Direct(row, drive);
    // The direct run is the reference: without a delivered fault and a nonzero code there is
    // nothing to compare the writer against.
    ASSERT_TRUE(direct.delivered) << SystemCallName(row.call) << " #" << row.nth << " never made";
    ASSERT_NE(direct.code, 0);

    WriterFolder lab;
    // Counted after the lab exists and before any request, so only descriptors the writer leaves
    // open change the count.
    const int before = OpenDescriptorCount();
    const Outcome writer = ThroughWriter(row, lab);
    EXPECT_TRUE(writer.delivered) << SystemCallName(row.call) << " #" << row.nth << " never made";
    EXPECT_EQ(writer.code, direct.code);
    // Both nullopt when neither side created the log.
    EXPECT_EQ(writer.bytes, direct.bytes);
    EXPECT_EQ(OpenDescriptorCount(), before);
    // And the next request goes through.
    EXPECT_FALSE(TokenOf(lab.Ask({"head", "Kuzmin", "Oleg"})).empty());
}

// Test names are taken from each row's name field.
INSTANTIATE_TEST_SUITE_P(Table, WriterFaults, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
