/*
 * Runs a body in a forked child and passes its returned text back to the parent through a pipe.
 * The parent reads until end of file, reaps the child, and trusts the text only if the child
 * exited with status 0. The other two functions are meant to run in such a child and give up root,
 * setting the groups first and the user id last.
 */
#include "Child.h"

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        // A failed or zero-length write ends the loop early, so the parent receives only part of
        // the text.
        if (n <= 0)
            return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[256];
    ssize_t n;
    // Reading stops at end of file, which arrives only once every write end is closed: the child's
    // at its exit, and the parent's own copy, which it closes before reading.
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "child died: no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("child died: ") + e.what();
        }
        WriteAll(pipeFds[1], result);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    const std::string result = ReadAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exception not derived from std::exception escapes body and ends the child abnormally, so
    // the parent gets this text instead of a result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child died: status " + std::to_string(status);
    return result;
}

bool BecomeUnprivileged() {
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    // A "nobody" entry whose uid is 0 would keep root, so it is refused.
    return nobody->pw_uid != 0 && BecomeUser(nobody->pw_uid, nobody->pw_gid);
}

bool BecomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    // The supplementary groups and the group id are set before the user id, because a process that
    // is no longer root may not change them. The final geteuid check confirms that the switch took
    // effect.
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 &&
           ::setuid(uid) == 0 && ::geteuid() == uid;
}
