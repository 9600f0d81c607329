#include "tests/log/FaultInjection.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Armed {
    bool on = false;
    std::string path;
    SystemCall call{};
    int err = 0;
    int left = 0;
    Strike strike = Strike::Once;
    bool delivered = false;
    std::set<int> fds;
    bool shortRead = false; // the read strikes by coming back short, not by failing
};

Armed& State() {
    static Armed state;
    return state;
}

// The C library's own function of that name, found past this program's definition.
template <typename F> F Real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// True when this call, made on the armed file, is the one to fail; sets errno for it.
bool Strikes(SystemCall call, bool onArmedFile) {
    Armed& s = State();
    if (!s.on || (s.delivered && s.strike == Strike::Once) || s.call != call || !onArmedFile)
        return false;
    if (--s.left > 0)
        return false;
    s.delivered = true;
    errno = s.err;
    return true;
}

bool Hit(SystemCall call, int fd) {
    return Strikes(call, State().fds.contains(fd));
}

bool HitOpen(const char* path) {
    return Strikes(SystemCall::Open, State().path == path);
}

int Opened(const char* path, int fd) {
    Armed& s = State();
    if (fd >= 0 && s.on && s.path == path)
        s.fds.insert(fd);
    return fd;
}

// An open's third argument, passed only when its flags may create a file. O_TMPFILE holds
// O_DIRECTORY's bit, so a folder's open must not be taken for one.
mode_t ModeArgument(int flags, va_list args) {
    const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? va_arg(args, mode_t) : 0;
}

// Every open goes through openat; a path relative to a folder's descriptor never names the
// armed file, which is given by its full path.
int OpenThrough(const char* name, int dir, const char* path, int flags, mode_t mode) {
    using Fn = int (*)(int, const char*, int, ...);
    static const auto openat = Real<Fn>("openat");
    static const auto openat64 = Real<Fn>("openat64");
    const bool named = dir == AT_FDCWD || path[0] == '/';
    if (named && HitOpen(path))
        return -1;
    const int fd = (std::strcmp(name, "openat") == 0 ? openat : openat64)(dir, path, flags, mode);
    return named ? Opened(path, fd) : fd;
}

// The third argument exists only for some commands; reading it as a pointer-sized value
// passes every kind through unchanged on this ABI.
int FcntlThrough(const char* name, int fd, int cmd, void* arg) {
    using Fn = int (*)(int, int, ...);
    static const auto fcntl = Real<Fn>("fcntl");
    static const auto fcntl64 = Real<Fn>("fcntl64");
    const bool lock =
        cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW || cmd == F_SETLK || cmd == F_SETLKW;
    if (lock && Hit(SystemCall::Lock, fd))
        return -1;
    return (std::strcmp(name, "fcntl") == 0 ? fcntl : fcntl64)(fd, cmd, arg);
}

// A read that strikes fails, or comes back a byte short.
template <typename Offset>
ssize_t ReadThrough(const char* name, int fd, void* buf, size_t count, Offset offset) {
    const auto real = Real<ssize_t (*)(int, void*, size_t, Offset)>(name);
    if (!Hit(SystemCall::Pread, fd))
        return real(fd, buf, count, offset);
    if (!State().shortRead)
        return -1;
    const ssize_t got = real(fd, buf, count, offset);
    return got > 0 ? got - 1 : got;
}

} // namespace

void ArmFault(const std::string& path, SystemCall call, int err, int nth, Strike strike) {
    State() = Armed{true, path, call, err, nth, strike, false, {}};
}

void ArmShortRead(const std::string& path) {
    ArmFault(path, SystemCall::Pread, 0);
    State().shortRead = true;
}

bool FaultDelivered() {
    return State().delivered;
}

void DisarmFault() {
    State() = Armed{};
}

const char* SystemCallName(SystemCall call) {
    switch (call) {
    case SystemCall::Open:
        return "open";
    case SystemCall::Lock:
        return "lock";
    case SystemCall::Statx:
        return "statx";
    case SystemCall::Pread:
        return "pread";
    case SystemCall::Ftruncate:
        return "ftruncate";
    case SystemCall::Write:
        return "write";
    case SystemCall::Fdatasync:
        return "fdatasync";
    case SystemCall::Close:
        return "close";
    }
    return "?";
}

// The stand-ins. Each name the C library may export for a call is defined, since which one a
// caller reaches depends on its headers' settings.
extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenThrough("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenThrough("openat64", AT_FDCWD, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenThrough("openat", dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return OpenThrough("openat64", dir, path, flags, mode);
}

int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return FcntlThrough("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return FcntlThrough("fcntl64", fd, cmd, arg);
}

int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* st) noexcept {
    static const auto real =
        Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    // The log looks at its open file by descriptor alone.
    const bool byDescriptor = (flags & AT_EMPTY_PATH) && path[0] == '\0';
    return byDescriptor && Hit(SystemCall::Statx, dir) ? -1 : real(dir, path, flags, mask, st);
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    return ReadThrough<off_t>("pread", fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, size_t count, off64_t offset) {
    return ReadThrough<off64_t>("pread64", fd, buf, count, offset);
}

int ftruncate(int fd, off_t length) noexcept {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    return Hit(SystemCall::Ftruncate, fd) ? -1 : real(fd, length);
}

int ftruncate64(int fd, off64_t length) noexcept {
    static const auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    return Hit(SystemCall::Ftruncate, fd) ? -1 : real(fd, length);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    return Hit(SystemCall::Write, fd) ? -1 : real(fd, buf, count);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    return Hit(SystemCall::Fdatasync, fd) ? -1 : real(fd);
}

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const bool fail = Hit(SystemCall::Close, fd);
    const int err = errno;
    State().fds.erase(fd);
    const int result = real(fd);
    if (!fail)
        return result;
    errno = err;
    return -1;
}

} // extern "C"
