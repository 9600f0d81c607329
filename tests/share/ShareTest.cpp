// One log on a lab's network share: a GlusterFS volume on loopback (scripts/lab-share, with
// the volume's default options), mounted as machines a and b with the README's mount options,
// c for the share that goes away, d with the kernel's caches at their defaults, and e and f
// with no mount options at all. What the server holds is read from its brick.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "platform/SharingWait.h"
#include "tests/support/Child.h"
#include "tests/support/ClassAtOnce.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Lesson.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string Share = ULMARIKA_LAB_SHARE;
const std::string Path(ResultLogPath);

std::string Machine(char name) {
    return Share + "/machine-" + name;
}

bool Mounted(const std::string& dir) {
    std::ifstream mounts("/proc/mounts");
    std::string device, point, type, rest;
    while (mounts >> device >> point >> type && std::getline(mounts, rest))
        if (point == dir && type == "fuse.glusterfs")
            return true;
    return false;
}

// Each case works in a folder of its own on the share, made through machine a.
class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Mounted(Machine('a')) || !Mounted(Machine('b')))
            GTEST_SKIP() << "no lab share at " << Share << " (ctest starts it: scripts/lab-share)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::string(info->name()) + "-" + std::to_string(::getpid());
        for (char& c : folder)
            if (c == '/')
                c = '-';
        fs::create_directory(Machine('a') + "/" + folder);
    }
    // Drive C of a machine: the case's folder as that machine mounts it.
    std::string DriveOf(char machine) const { return Machine(machine) + "/" + folder; }
    std::string LogOn(char machine) const { return DriveOf(machine) + "/result.log"; }
    void Use(char machine) { drive.Redirect(DriveOf(machine)); }
    // What the server holds.
    std::string OnServer() const { return ReadBytes(Share + "/brick/" + folder + "/result.log"); }

    TempDrive drive;
    std::string folder;
};

struct Direction {
    const char* name;
    char first;  // holds the lock, or wrote last
    char second; // comes to the log after it
};

const Direction Directions[] = {{"AThenB", 'a', 'b'}, {"BThenA", 'b', 'a'}};

void PrintTo(const Direction& d, std::ostream* os) {
    *os << d.name;
}

const auto DirectionName = [](const auto& info) { return std::string(info.param.name); };

class LockAcrossMachines : public ShareTest, public ::testing::WithParamInterface<Direction> {};

// A copy on one machine writing keeps a copy on the other out: one that keeps the log open
// gets I/O error 32 once the wait is over, one that lets go within it lets the other through.
TEST_P(LockAcrossMachines, KeepsTheOtherMachineOutUntilItLetsGo) {
    const Direction& d = GetParam();
    Use(d.second);
    ASSERT_EQ(Outcome([] { OpenHeader(Path, "Ivanov", "Ivan"); }), "ok");
    {
        LockHolder holder(LogOn(d.first));
        ASSERT_TRUE(holder.Holding());
        const auto start = Clock::now();
        EXPECT_EQ(Outcome([] { AppendScore(Path, 6); }), "32 I/O error 32");
        EXPECT_GE(Clock::now() - start, SharingWaitLimit);
    }
    // Straight after the other's close, whose release reaches the server late.
    EXPECT_EQ(Outcome([] { AppendScore(Path, 7); }), "ok");
    {
        LockHolder writer(LogOn(d.first), 200ms);
        ASSERT_TRUE(writer.Holding());
        EXPECT_EQ(Outcome([] { AppendScore(Path, 8); }), "ok");
    }
    EXPECT_EQ(OnServer(), "\r\nIvanov Ivan 78");
}

// Whether this process has the file open, as the system lists its open files.
bool HasOpen(const std::string& path) {
    const fs::path wanted = fs::weakly_canonical(path);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error))
        if (fs::read_symlink(entry.path(), error) == wanted)
            return true;
    return false;
}

// A finish on one machine opens the log and waits while a copy on the other machine holds it
// and writes: what the finish then finds at the log's end must be that write, so its count
// goes on its own record again, not after the other pupil's head.
TEST_P(LockAcrossMachines, SeesTheWriteItWaitedFor) {
    const Direction& d = GetParam();
    Use(d.second);
    ASSERT_EQ(Outcome([] { OpenHeader(Path, "Ivanov", "Ivan"); }), "ok");
    std::string finished;
    std::thread finish;
    {
        LockHolder holder(LogOn(d.first));
        ASSERT_TRUE(holder.Holding());
        finish = std::thread([&] { finished = Outcome([] { AppendScore(Path, 7); }); });
        const auto deadline = Clock::now() + SharingWaitLimit / 2;
        while (!HasOpen(LogOn(d.second)) && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // The holder's write, through its machine.
        std::ofstream(LogOn(d.first), std::ios::binary | std::ios::app) << "\r\nPetrova Olga ";
    }
    finish.join();
    EXPECT_EQ(finished, "ok");
    EXPECT_EQ(OnServer(), "\r\nIvanov Ivan \r\nPetrova Olga \r\nIvanov Ivan 7");
}

INSTANTIATE_TEST_SUITE_P(Share, LockAcrossMachines, ::testing::ValuesIn(Directions), DirectionName);

// Another program on one machine leaves a 0E among the last bytes just after a second machine
// looked at the log: the second machine's next write must see the marker and cut there, or
// the count it reports saved is cut away by the next write after it. The second machine has
// looked by registering (the program's own look at the end), or by reading the log, as the
// teacher's command does. Machine d keeps the kernel's caches at their defaults.
enum class Look { ByRegistering, ByReading };

struct CutRow {
    const char* name;
    char marker; // where the other program writes
    char looker; // where the count is appended
    Look look;
};

const CutRow CutRows[] = {
    {"BRegistersThenAMarks", 'a', 'b', Look::ByRegistering},
    {"ARegistersThenBMarks", 'b', 'a', Look::ByRegistering},
    {"BReadsThenAMarks", 'a', 'b', Look::ByReading},
    {"DReadsThenAMarks", 'a', 'd', Look::ByReading},
};

void PrintTo(const CutRow& row, std::ostream* os) {
    *os << row.name;
}

class CutAcrossMachines : public ShareTest, public ::testing::WithParamInterface<CutRow> {};

TEST_P(CutAcrossMachines, SeesAMarkerTheOtherMachineJustWrote) {
    const CutRow& row = GetParam();
    if (!Mounted(Machine(row.looker)))
        GTEST_SKIP() << "machine " << row.looker << " is not mounted";
    constexpr int Rounds = 6;
    int missed = 0;
    for (int round = 0; round < Rounds; ++round) {
        const std::string name = "S" + std::to_string(round);
        Use(row.look == Look::ByRegistering ? row.looker : row.marker);
        ASSERT_EQ(Outcome([&] { OpenHeader(Path, name, "I"); }), "ok");
        if (row.look == Look::ByReading)
            (void)ReadBytes(LogOn(row.looker));
        {
            const int fd = ::open(LogOn(row.marker).c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            const std::string marked = "5\x0e"
                                       "left by another program";
            ASSERT_EQ(::write(fd, marked.data(), marked.size()),
                      static_cast<ssize_t>(marked.size()));
            ASSERT_EQ(::close(fd), 0);
        }
        Use(row.looker);
        ASSERT_EQ(Outcome([] { AppendScore(Path, 7); }), "ok");
        const std::string server = OnServer();
        // The other program's "5" followed the record, so the count comes on its head again.
        const std::string tail = "\r\n" + name + " I 5\r\n" + name + " I 7";
        if (!server.ends_with(tail)) {
            ++missed;
            ADD_FAILURE() << "round " << round << ": the cut was missed; the server holds \""
                          << server.substr(server.size() > 60 ? server.size() - 60 : 0) << '"';
        }
    }
    std::cout << "cut missed in " << missed << " of " << Rounds << " rounds\n";
}

const auto CutRowName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Share, CutAcrossMachines, ::testing::ValuesIn(CutRows), CutRowName);

// A pupil's finish on one machine 50 ms after another machine's registration, and 50 ms after
// another program there left a 0E after the pupil's count, a hundred times over: the count
// goes on the pupil's own record and the marker is cut every time. With the README's mount
// options, and with none (the usual fstab line), whose client keeps a file's size for a
// second; the machine that finishes changes from round to round.
struct MountPair {
    const char* name;
    char one;
    char other;
};

const MountPair MountPairs[] = {{"ReadmeOptions", 'a', 'b'}, {"DefaultOptions", 'e', 'f'}};

void PrintTo(const MountPair& pair, std::ostream* os) {
    *os << pair.name;
}

class CloseWrites : public ShareTest, public ::testing::WithParamInterface<MountPair> {};

TEST_P(CloseWrites, LandOnTheirOwnRecordAndSeeEveryCut) {
    const MountPair& pair = GetParam();
    for (const char machine : {pair.one, pair.other})
        if (!Mounted(Machine(machine)))
            GTEST_SKIP() << "machine " << machine << " is not mounted";
    constexpr int Rounds = 100;
    constexpr auto Gap = 50ms;
    int wrongRecord = 0, missedCut = 0, refused = 0;
    // The server's last bytes, for a failure's message.
    const auto serverEnd = [&] {
        const std::string server = OnServer();
        return server.substr(server.size() > 60 ? server.size() - 60 : 0);
    };
    for (int round = 0; round < Rounds; ++round) {
        const char own = round % 2 == 0 ? pair.one : pair.other;
        const char other = round % 2 == 0 ? pair.other : pair.one;
        const std::string name = "P" + std::to_string(round);
        const std::string otherName = "Q" + std::to_string(round);
        Use(own);
        ASSERT_EQ(Outcome([&] { OpenHeader(Path, name, "I"); }), "ok");
        std::this_thread::sleep_for(Gap);
        // Another pupil, a process of its own at the other machine.
        ASSERT_EQ(RunInChild([&] {
                      Use(other);
                      return Outcome([&] { OpenHeader(Path, otherName, "I"); });
                  }),
                  "ok");
        std::this_thread::sleep_for(Gap);
        if (const std::string done = Outcome([] { AppendScore(Path, 7); }); done != "ok") {
            ++refused;
            ADD_FAILURE() << "round " << round << ": the finish failed: " << done;
            continue;
        }
        const std::string ownAgain = "\r\n" + name + " I 7";
        if (!OnServer().ends_with("\r\n" + otherName + " I " + ownAgain)) {
            ++wrongRecord;
            ADD_FAILURE() << "round " << round << ": the count is not on its own record; the "
                          << "server ends \"" << serverEnd() << '"';
        }
        {
            const int fd = ::open(LogOn(other).c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            const std::string marked = "5\x0e"
                                       "left by another program";
            ASSERT_EQ(::write(fd, marked.data(), marked.size()),
                      static_cast<ssize_t>(marked.size()));
            ASSERT_EQ(::close(fd), 0);
        }
        std::this_thread::sleep_for(Gap);
        if (const std::string done = Outcome([] { AppendScore(Path, 8); }); done != "ok") {
            ++refused;
            ADD_FAILURE() << "round " << round << ": the finish after the marker failed: " << done;
            continue;
        }
        if (!OnServer().ends_with(ownAgain + "5\r\n" + name + " I 8")) {
            ++missedCut;
            ADD_FAILURE() << "round " << round << ": the cut was missed; the server ends \""
                          << serverEnd() << '"';
        }
    }
    std::cout << pair.name << ": of " << Rounds << " rounds, " << wrongRecord
              << " counts on another record, " << missedCut << " cuts missed, " << refused
              << " finishes refused\n";
}

const auto MountPairName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Share, CloseWrites, ::testing::ValuesIn(MountPairs), MountPairName);

// Twenty pupils on each machine register and finish at one instant, three times over, the
// first of them creating the log: every record reaches the server whole, and each is counted.
TEST_F(ShareTest, WritersOnBothMachinesKeepEveryRecordWhole) {
    ClassPlan plan;
    plan.machines = {DriveOf('a'), DriveOf('b')};
    plan.pupils = 40;
    plan.rounds = 3;
    const ClassRun run = RunClassAtOnce(plan);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(CheckClassLog(OnServer(), "", plan, run), "");
    for (const PupilStep& s : run.steps) {
        EXPECT_TRUE(s.code == 0 || s.code == 32) << "pupil " << s.pupil << ": code " << s.code;
    }
    EXPECT_GT(run.Done(), 0);
    std::cout << run.Done() << " steps through, " << run.Refused()
              << " refused with I/O error 32; the slowest phase took";
    for (int round = 0; round < plan.rounds; ++round)
        for (const Phase phase : {Phase::Register, Phase::Finish})
            std::cout << ' ' << run.LastDoneMs(round, phase) << " ms";
    std::cout << '\n';
}

// A lesson on one log of the share: the pupils at machines a and b, one step at a time in an
// order drawn from a printed seed; the teacher reads the log through machine d.
class LessonOnTheShare : public ShareTest,
                         public ::testing::WithParamInterface<LessonPlan::Order> {};

TEST_P(LessonOnTheShare, EveryPupilIsShownOnceWithTheirOwnCounts) {
    if (!Mounted(Machine('d')))
        GTEST_SKIP() << "machine d is not mounted";
    LessonPlan plan;
    plan.machines = {DriveOf('a'), DriveOf('b')};
    plan.order = GetParam();
    plan.seed = LessonSeed();
    EXPECT_EQ(TeachAndRead(plan, ULMARIKA_RESULTS_COMMAND, LogOn('d')), "");
}

INSTANTIATE_TEST_SUITE_P(Share, LessonOnTheShare,
                         ::testing::Values(LessonPlan::Order::RegisterFirst,
                                           LessonPlan::Order::Spread),
                         [](const auto& info) { return std::string(OrderName(info.param)); });

// Machine c's share goes away (a network fault, a mount that did not come up at boot): the
// mount point is then an empty folder on the machine's own disk.
class UnmountedShare : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string c = Machine('c');
        if (!Mounted(c))
            return; // unmounted by an earlier case of this run
        fs::create_directory(c + "/lab");
        WriteBytes(c + "/lab/result.log", "\r\nSidorova Olga 9");
        WriteBytes(c + "/result.log", "\r\nSidorova Olga 9");
        if (::umount2(c.c_str(), MNT_DETACH) != 0)
            return;
        for (int i = 0; i < 300 && Mounted(c); ++i)
            std::this_thread::sleep_for(100ms);
    }
    void SetUp() override {
        if (!fs::exists(Share + "/brick/lab/result.log"))
            GTEST_SKIP() << "no lab share at " << Share << " (ctest starts it: scripts/lab-share)";
        ASSERT_FALSE(Mounted(Machine('c')));
    }
    TempDrive drive;
};

// The lab's set-up: the log in a folder inside the share. Without the share the folder is
// missing, so a registration fails and nothing lands on the machine's own disk.
TEST_F(UnmountedShare, ALogInAFolderOfTheShareIsReportedMissing) {
    drive.Redirect(Machine('c') + "/lab");
    EXPECT_EQ(Outcome([] { OpenHeader(Path, "Petrov", "Ivan"); }), "3 Invalid filename");
    EXPECT_EQ(Outcome([] { AppendScore(Path, 7); }), "3 Invalid filename");
    EXPECT_TRUE(fs::is_empty(Machine('c'))) << "something was written on the local disk";
    EXPECT_EQ(ReadBytes(Share + "/brick/lab/result.log"), "\r\nSidorova Olga 9");
}

// Why the README says so: a log at the share's root is created anew on the local disk, and
// the class's records go there, where the teacher never looks.
TEST_F(UnmountedShare, ALogAtTheShareRootLandsOnTheLocalDisk) {
    const std::string local = Machine('c') + "/result.log";
    drive.Redirect(Machine('c'));
    EXPECT_EQ(Outcome([] { OpenHeader(Path, "Petrov", "Ivan"); }), "ok");
    EXPECT_EQ(ReadBytes(local), "\r\nPetrov Ivan ");
    EXPECT_EQ(ReadBytes(Share + "/brick/result.log"), "\r\nSidorova Olga 9");
    fs::remove(local);
}

} // namespace
