// A lab set up by `ulmarika-lab setup`, and a real pupil's account: everything the account
// tries on the class's log is refused by the system, while the quiz, through the writer,
// registers and finishes as before; the teacher's account reads the log and begins a lesson.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/lab/LabAccounts.h"
#include "tests/support/Child.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);
const std::string Earlier = "\r\nSidorova Olga 9";

class Lab : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "makes accounts: run as root";
        ASSERT_EQ(accounts.Failure(), "");
        // Everyone may pass through the folders above the lab's, as on a real machine: what
        // stops the pupil is the lab's folder itself.
        ::chmod(drive.Root().c_str(), 0755);
        folder = drive.Root() + "/class";
        ASSERT_EQ(accounts.Setup(folder), "");
        WriteBytes(Log(), Earlier);
        // setup gives a log that is there its group and mode.
        ASSERT_EQ(accounts.Setup(folder), "");
    }
    std::string Log() const { return folder + "/result.log"; }

    LabAccounts accounts;
    TempDrive drive;
    std::string folder;
};

// "0" for a call that went through, else its errno's name.
std::string Outcome(int result) {
    return result >= 0 ? "0" : strerrorname_np(errno);
}

TEST_F(Lab, EveryChangeAPupilTriesIsRefusedAndTheQuizStillWrites) {
    const std::string log = Log();
    const std::string other = folder + "/other.log";
    const struct {
        const char* attempt;
        std::function<int()> call;
    } attempts[] = {
        {"edit the log (open for writing)", [&] { return ::open(log.c_str(), O_WRONLY); }},
        {"read the log", [&] { return ::open(log.c_str(), O_RDONLY); }},
        {"cut the log", [&] { return ::truncate(log.c_str(), 0); }},
        {"remove the log", [&] { return ::unlink(log.c_str()); }},
        {"rename the log", [&] { return ::rename(log.c_str(), other.c_str()); }},
        {"put a link in its place", [&] { return ::symlink("/dev/null", log.c_str()); }},
        {"put another file in the folder",
         [&] { return ::open(other.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); }},
        {"change the log's mode", [&] { return ::chmod(log.c_str(), 0666); }},
        {"list the folder", [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); }},
        {"write the writer's key",
         [&] { return ::open((folder + "/writer.key").c_str(), O_RDWR); }},
        {"change the setting",
         [&] { return ::open("/run/ulmarika-lab-test/lab.conf", O_WRONLY | O_TRUNC); }},
    };
    const std::string report = RunInChild([&] {
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            return std::string("cannot become the pupil");
        std::string lines;
        for (const auto& a : attempts)
            lines += std::string(a.attempt) + ": " + Outcome(a.call()) + "\n";
        return lines;
    });
    std::cout << "As the pupil's account:\n" << report;
    std::istringstream lines(report);
    std::string line;
    int refused = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(line.ends_with(": EACCES") || line.ends_with(": EPERM")) << line;
        ++refused;
    }
    EXPECT_EQ(refused, static_cast<int>(std::size(attempts))) << report;
    EXPECT_TRUE(FileHolds(Log(), Earlier));

    // The quiz's log operations as the pupil, with his drive C pointed at his own folder:
    // the writer writes the lab's log, and nothing else.
    const std::string quiz = RunInChild([&] {
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            return std::string("cannot become the pupil");
        ::setenv("ULMARIKA_WRITER", accounts.Writer().c_str(), 1);
        ::setenv("ULMARIKA_DRIVE_C", accounts.PupilHome().c_str(), 1);
        ForgetOwnRecord();
        try {
            OpenHeader(Path, "Ivanov", "Ivan");
            AppendScore(Path, 7);
            // Another pupil registers meanwhile: the next finish writes the head again.
            if (RunCommand({accounts.Writer(), "head", "Petrov", "Petr"}) != 0)
                return std::string("the other pupil's registration failed");
            AppendScore(Path, 8);
            AppendScore(Path, 9);
        } catch (const EInOutError& e) {
            return std::string("I/O error: ") + e.what();
        }
        return std::string();
    });
    EXPECT_EQ(quiz, "");
    EXPECT_TRUE(FileHolds(Log(), Earlier + "\r\nIvanov Ivan 7\r\nPetrov Petr \r\nIvanov Ivan 89"));
    EXPECT_FALSE(fs::exists(accounts.PupilHome() + "/result.log"));
    // What the writer made is its group's alone.
    struct stat st {};
    ASSERT_EQ(::stat(Log().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
}

TEST_F(Lab, AFreshLogIsMadeForTheWritersGroupAlone) {
    fs::remove(Log());
    const std::string made = RunInChild([&] {
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            return std::string("cannot become the pupil");
        ::umask(0); // the pupil's umask does not decide the log's mode
        std::string out;
        RunCommand({accounts.Writer(), "head", "Ivanov", "Ivan"}, &out);
        return out;
    });
    EXPECT_EQ(made.substr(0, 3), "ok ") << made;
    struct stat st {};
    ASSERT_EQ(::stat(Log().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0007, 0u);
    EXPECT_TRUE(FileHolds(Log(), "\r\nIvanov Ivan "));
}

// The caller's limits are the writer's too: a file-size limit just past the log's end makes
// its write short, and the part written is taken back, as the log's own operations do.
TEST_F(Lab, ACallersFileSizeLimitLeavesNoPartOfARecord) {
    const std::string answer = RunInChild([&] {
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            return std::string("cannot become the pupil");
        const rlimit limit{Earlier.size() + 3, Earlier.size() + 3};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        std::string out;
        RunCommand({accounts.Writer(), "score", "Sidorova", "Olga", "10"}, &out);
        return out;
    });
    EXPECT_EQ(answer, "error 10027\n");
    EXPECT_TRUE(FileHolds(Log(), Earlier));
}

// The writer cannot be traced or looked into by its caller once it gave up its group: it
// is kept waiting on a full pipe for its answer while the pupil tries.
TEST_F(Lab, TheWriterCannotBeTracedByItsCaller) {
    const std::string report = RunInChild([&] {
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            return std::string("cannot become the pupil");
        int out[2];
        if (::pipe(out) != 0 || ::fcntl(out[1], F_SETPIPE_SZ, 4096) < 0)
            return std::string("no pipe");
        const std::string fill(static_cast<std::size_t>(::fcntl(out[1], F_GETPIPE_SZ)), 'x');
        if (::write(out[1], fill.data(), fill.size()) != static_cast<ssize_t>(fill.size()))
            return std::string("cannot fill the pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string writer = accounts.Writer();
        char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>("head"),
                        const_cast<char*>("Ivanov"), const_cast<char*>("Ivan"), nullptr};
        pid_t pid = -1;
        if (::posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ) != 0)
            return std::string("cannot start the writer");
        ::close(out[1]);
        // Gives up its group: every group id in its status is the pupil's.
        const std::string dropped = "Gid:\t" + std::to_string(accounts.PupilGid()) + "\t" +
                                    std::to_string(accounts.PupilGid()) + "\t" +
                                    std::to_string(accounts.PupilGid());
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string gid;
        while (std::chrono::steady_clock::now() < limit) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("Gid:", 0) == 0)
                    gid = line;
            if (gid.rfind(dropped, 0) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::string lines = "gave up its group: " + gid + "\n";
        lines += "trace the writer: " +
                 Outcome(static_cast<int>(::ptrace(PTRACE_ATTACH, pid, nullptr, nullptr))) + "\n";
        const std::string proc = "/proc/" + std::to_string(pid);
        lines += "list its descriptors: " +
                 Outcome(::open((proc + "/fd").c_str(), O_RDONLY | O_DIRECTORY)) + "\n";
        lines += "read its memory: " + Outcome(::open((proc + "/mem").c_str(), O_RDONLY)) + "\n";
        char drain[8192];
        while (::read(out[0], drain, sizeof drain) > 0) {
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return lines;
    });
    std::cout << "As the pupil's account, against its own writer:\n" << report;
    EXPECT_NE(report.find("gave up its group: Gid:\t" + std::to_string(accounts.PupilGid())),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("trace the writer: EPERM"), std::string::npos) << report;
    EXPECT_NE(report.find("list its descriptors: EACCES"), std::string::npos) << report;
    EXPECT_NE(report.find("read its memory: EACCES"), std::string::npos) << report;
}

#ifdef ULMARIKA_RESULTS_COMMAND
// The teacher's command reads the lab's log for the teacher and tells the pupil he may not.
TEST_F(Lab, TheResultsCommandReadsForTheTeacherAndRefusesThePupil) {
    const auto results = [&](uid_t uid, gid_t gid, std::vector<gid_t> groups) {
        return RunInChild([&] {
            if (!BecomeUser(uid, gid, groups))
                return std::string("cannot become the account");
            std::string out;
            const int exit = RunCommand({ULMARIKA_RESULTS_COMMAND, "--csv", Log()}, &out);
            return std::to_string(exit) + " " + out;
        });
    };
    const std::string teacher =
        results(accounts.TeacherUid(), accounts.TeacherGid(), {accounts.TeachersGroup()});
    EXPECT_EQ(teacher.substr(0, 2), "0 ") << teacher;
    EXPECT_NE(teacher.find("Sidorova Olga"), std::string::npos) << teacher;
    const std::string pupil = results(accounts.PupilUid(), accounts.PupilGid(), {});
    EXPECT_EQ(pupil.substr(0, 2), "1 ") << pupil;
    EXPECT_NE(pupil.find("Permission denied"), std::string::npos) << pupil;
    EXPECT_EQ(pupil.find("Sidorova"), std::string::npos) << pupil;
}
#endif

TEST_F(Lab, TheTeacherReadsTheLogAndBeginsANewLesson) {
    const std::string report = RunInChild([&] {
        if (!BecomeUser(accounts.TeacherUid(), accounts.TeacherGid(), {accounts.TeachersGroup()}))
            return std::string("cannot become the teacher");
        std::string lines = "read: " + Outcome(::open(Log().c_str(), O_RDONLY)) + "\n";
        lines += "write: " + Outcome(::open(Log().c_str(), O_WRONLY)) + "\n";
        std::string out;
        lines += "new lesson: " +
                 std::to_string(RunCommand(
                     {ULMARIKA_LAB_COMMAND, "new-lesson", "--writer", accounts.Writer()}, &out)) +
                 " " + out;
        return lines;
    });
    EXPECT_NE(report.find("read: 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("write: EACCES\n"), std::string::npos) << report;
    EXPECT_NE(report.find("new lesson: 0 "), std::string::npos) << report;
    EXPECT_FALSE(fs::exists(Log()));
    // The lesson so far is kept whole, and the next registration begins a new log.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("result-", 0) == 0) {
            EXPECT_TRUE(FileHolds(entry.path().string(), Earlier));
            ++kept;
        }
    EXPECT_EQ(kept, 1);
    std::string out;
    EXPECT_EQ(RunCommand({accounts.Writer(), "head", "Ivanov", "Ivan"}, &out), 0) << out;
    EXPECT_TRUE(FileHolds(Log(), "\r\nIvanov Ivan "));
}

TEST_F(Lab, StatusSaysWhatIsSetUpAndWhatIsWrong) {
    std::string out;
    EXPECT_EQ(RunCommand({ULMARIKA_LAB_COMMAND, "status", "--writer", accounts.Writer()}, &out), 0)
        << out;
    EXPECT_NE(out.find("ok: "), std::string::npos) << out;
    ::chmod(folder.c_str(), 02777);
    EXPECT_EQ(RunCommand({ULMARIKA_LAB_COMMAND, "status", "--writer", accounts.Writer()}, &out), 1)
        << out;
    EXPECT_NE(out.find("wrong: others may reach into " + folder), std::string::npos) << out;
    ::chmod(folder.c_str(), 02770);
    ::chmod(accounts.Writer().c_str(), 0755);
    EXPECT_EQ(RunCommand({ULMARIKA_LAB_COMMAND, "status", "--writer", accounts.Writer()}, &out), 1)
        << out;
    EXPECT_NE(out.find("wrong: the writer is not set-group-ID"), std::string::npos) << out;
}

} // namespace
