// The lab's writer program (LabWriter.h). Installed set-group-ID; its setting's path is fixed
// when it is built.
#include "writer/LabWriter.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
bool StartedPrivileged = false;
} // namespace

// A build with LeakSanitizer asks this at exit: its check needs to trace the process, which a
// process started set-group-ID forbids (it is not dumpable), so there it stays off.
extern "C" int __lsan_is_turned_off() {
    return StartedPrivileged ? 1 : 0;
}

int main(int argc, char** argv) {
    StartedPrivileged = ::getegid() != ::getgid();
    // A caller that closed a standard descriptor must not have the log opened in its place,
    // and the answer written into it.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) != fd)
            return 1;
    // A caller's file-size limit makes a write short, which the log takes back and reports;
    // its signal must not end the writer with part of a record in the log.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "setting") {
        const std::string line = std::string(ULMARIKA_LAB_SETTING) + "\n";
        return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size())
                   ? 0
                   : 1;
    }
    const std::string answer = ServeLabRequest(ULMARIKA_LAB_SETTING, args);
    ssize_t n;
    do {
        n = ::write(STDOUT_FILENO, answer.data(), answer.size());
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(answer.size()) && answer.rfind("error", 0) != 0 ? 0 : 1;
}
