/*
 * Hands a path to the desktop's opener program xdg-open, found through PATH, waits for it to end,
 * and reports whether it could not be started, could not be waited for, or ended with anything but
 * status 0.
 */
#include "platform/DesktopOpen.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr const char* Opener = "xdg-open";

} // namespace

DesktopOpen OpenWithDesktop(const std::string& path) {
    DesktopOpen outcome;
    char* const argv[] = {const_cast<char*>(Opener), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, Opener, nullptr, nullptr, argv, environ)) {
        outcome.result = DesktopOpen::Result::NoOpener;
        outcome.error = error;
        return outcome;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            outcome.result = DesktopOpen::Result::OpenerFailed;
            outcome.error = errno;
            return outcome;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return outcome;
    outcome.result = DesktopOpen::Result::OpenerFailed;
    // A killed opener follows the shell's rule of 128 plus the signal: signal 9 gives 137.
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}
