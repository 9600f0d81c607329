#include "tests/support/LockHolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct LockHolder::Process {
    pid_t pid = -1;
    int input = -1; // closing it is hold_log's end of input
};

namespace {

// The first line of what the program says, up to its line break or its end.
std::string FirstLine(int fd) {
    std::string line;
    char byte;
    while (::read(fd, &byte, 1) == 1 && byte != '\n')
        line += byte;
    return line;
}

} // namespace

LockHolder::LockHolder(const std::string& path, std::optional<std::chrono::milliseconds> holdFor)
    : process_(std::make_unique<Process>()) {
    // The test's own ends stay out of the child (and out of any other child), so closing
    // input is the holder's end of input.
    int input[2], report[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return;
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    std::string program = ULMARIKA_HOLD_LOG, file = path;
    std::string milliseconds = holdFor ? std::to_string(holdFor->count()) : std::string();
    std::vector<char*> argv{program.data(), file.data()};
    if (holdFor)
        argv.push_back(milliseconds.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
    const bool running = ::posix_spawn(&process_->pid, program.c_str(), &actions, nullptr,
                                       argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(report[1]);
    process_->input = input[1];
    if (!running)
        process_->pid = -1;
    else
        holding_ = FirstLine(report[0]) == "holding";
    ::close(report[0]);
}

LockHolder::~LockHolder() {
    if (process_->input >= 0)
        ::close(process_->input);
    if (process_->pid > 0)
        ::waitpid(process_->pid, nullptr, 0);
}
