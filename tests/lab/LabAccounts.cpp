/*
 * Makes and removes the accounts and files a lab test needs, running groupadd, useradd, userdel
 * and ulmarika-lab through RunCommand, which spawns a program and collects its stdout and stderr
 * together from one pipe. The constructor first clears leftovers, then adds the groups before the
 * users, since the teacher's useradd names the teachers' group, reads back the ids and copies both
 * writers into a lab-bin folder. A failing step sets failure_ and returns early, leaving later
 * fields zero or empty. The destructor removes the settings, that folder and the accounts.
 */
#include "tests/lab/LabAccounts.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

int RunCommand(const std::vector<std::string>& command, std::string* out) {
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipe[2];
    // The duplicates made on the child's stdout and stderr lose close-on-exec, so only those reach
    // the spawned program.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string text;
    char chunk[512];
    ssize_t got;
    // Reads until every holder of the write end has closed it, retrying on EINTR.
    while ((got = ::read(pipe[0], chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    if (out)
        *out = text;
    // With no child spawned, the parent's close already ended the pipe, so out is empty and
    // nothing is waited for.
    if (spawned != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal also gives -1, the same as one that could not run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

const char* const Settings[] = {"/run/ulmarika-lab-test/lab.conf",
                                "/run/ulmarika-lab-test/lab-b.conf"};
const char* const Writers[] = {ULMARIKA_TEST_WRITER, ULMARIKA_TEST_WRITER_B};

// Each status is ignored, so accounts already gone are no error; users go first, as groupdel
// refuses a group that is still some user's primary group.
void RemoveAccounts() {
    RunCommand({"userdel", LabAccounts::Pupil});
    RunCommand({"userdel", LabAccounts::Teacher});
    RunCommand({"groupdel", LabAccounts::Pupil});
    RunCommand({"groupdel", LabAccounts::Teacher});
    RunCommand({"groupdel", LabAccounts::Teachers});
    RunCommand({"groupdel", LabAccounts::WriterGroup});
}

} // namespace

LabAccounts::LabAccounts() {
    if (::geteuid() != 0) {
        failure_ = "needs root, to make accounts";
        return;
    }
    // What an earlier run that was stopped left behind.
    RemoveAccounts();
    std::string out;
    const std::vector<std::vector<std::string>> steps = {
        {"groupadd", "--system", WriterGroup},
        {"groupadd", "--system", Teachers},
        {"useradd", "--system", "--user-group", "--no-create-home", "--shell", "/bin/sh", Pupil},
        {"useradd", "--system", "--user-group", "--no-create-home", "--shell", "/bin/sh",
         "--groups", Teachers, Teacher},
    };
    for (const auto& step : steps) {
        if (RunCommand(step, &out) != 0) {
            // For example "useradd ulmk-teacher: " followed by what the tool printed.
            failure_ = step[0] + " " + step.back() + ": " + out;
            return;
        }
    }
    const passwd* pupil = ::getpwnam(Pupil);
    const passwd* teacher = ::getpwnam(Teacher);
    const group* teachers = ::getgrnam(Teachers);
    if (!pupil || !teacher || !teachers) {
        failure_ = "the accounts made are not found";
        return;
    }
    pupilUid_ = pupil->pw_uid;
    pupilGid_ = pupil->pw_gid;
    teacherUid_ = ::getpwnam(Teacher)->pw_uid;
    teacherGid_ = ::getpwnam(Teacher)->pw_gid;
    teachersGid_ = teachers->gr_gid;
    // The writers' copies, in the build's own tree (a /run or /tmp may not honour the
    // set-group-ID bit), in a folder everyone may look into.
    bin_ = fs::path(ULMARIKA_TEST_WRITER).parent_path().string() + "/lab-bin";
    // Clears copies an earlier run left before making fresh ones.
    fs::remove_all(bin_);
    fs::create_directories(bin_);
    ::chmod(bin_.c_str(), 0755);
    for (int which = 0; which < 2; ++which)
        fs::copy_file(Writers[which], Writer(which), fs::copy_options::overwrite_existing);
    home_ = bin_ + "/home";
    fs::create_directory(home_);
    ::chown(home_.c_str(), pupilUid_, pupilGid_);
}

LabAccounts::~LabAccounts() {
    for (const char* setting : Settings)
        fs::remove(setting);
    std::error_code ignored;
    // The error_code form keeps a missing or empty bin_, as after an early return, from throwing
    // in the destructor.
    fs::remove_all(bin_, ignored);
    RemoveAccounts();
}

// For example which 1 gives bin_ + "/ulmarika-writer-1".
std::string LabAccounts::Writer(int which) const {
    return bin_ + "/ulmarika-writer-" + std::to_string(which);
}

std::string LabAccounts::Setup(const std::string& folder, int which, Rights rights) {
    std::vector<std::string> command = {ULMARIKA_LAB_COMMAND, "setup",    folder,       "--group",
                                        WriterGroup,          "--writer", Writer(which)};
    // WriterOnly passes no --teachers group.
    if (rights == Rights::WithTeachers)
        command.insert(command.end(), {"--teachers", Teachers});
    std::string out;
    if (RunCommand(command, &out) != 0)
        return "ulmarika-lab setup failed: " + out;
    return {};
}
