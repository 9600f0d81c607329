/*
 * Runs the writer program with the given arguments, its input from /dev/null and its output into a
 * pipe. The output is read until the pipe closes, the child is reaped, and the single line it must
 * end with comes back without its newline. The program is ULMARIKA_WRITER when that is set and not
 * empty, else the built-in path. A missing program returns the run as first made, and other
 * failures return Failed with an IoCode.
 */
#include "platform/WriterProcess.h"

#include "platform/IoCodes.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string WriterPath() {
    if (const char* given = std::getenv("ULMARIKA_WRITER"); given && *given)
        return given;
    return ULMARIKA_WRITER_PATH;
}

int Failure(int err) {
    return IoCodeFromErrno(err);
}

} // namespace

WriterRun RunWriter(const std::vector<std::string>& args) {
    WriterRun run;
    const std::string program = WriterPath();
    // Only a program that does not exist returns before the state is set, so the caller can tell
    // "no writer" from a failed one.
    if (::access(program.c_str(), F_OK) != 0 && errno == ENOENT)
        return run;
    run.state = WriterRun::State::Failed;
    int out[2];
    // Both ends close on exec; the dup2 onto stdout gives the child a copy without that flag, so
    // only its stdout keeps the pipe open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.code = Failure(errno);
        return run;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        run.code = Failure(spawned);
        return run;
    }
    char chunk[256];
    ssize_t got;
    // Reads until end of file, which comes once the parent's write end is closed and the child's
    // stdout is gone; a read error other than EINTR ends the loop too.
    while ((got = ::read(out[0], chunk, sizeof chunk)) != 0) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        run.answer.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    // Retries only on EINTR, so the child is reaped before returning.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A writer that ended without its line (killed, say) leaves the step's outcome unknown.
    if (run.answer.empty() || run.answer.back() != '\n') {
        run.code = IoCode::UnmappedErrnoBase + EIO;
        return run;
    }
    // The trailing newline is dropped, so "ok\n" becomes "ok".
    run.answer.pop_back();
    run.state = WriterRun::State::Answered;
    return run;
}
