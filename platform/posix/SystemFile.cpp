#include "platform/SystemFile.h"

#include "platform/IoCodes.h"
#include "platform/SharingWait.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

int LastError() {
    return IoCodeFromErrno(errno);
}

// Makes the call again for as long as a signal interrupts it.
template <typename Call> auto WhileInterrupted(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// An open-file-description lock: held by this open alone, so even a second open in the same
// process is refused, and released by the close.
int LockWhole(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return 0;
    if (errno == EAGAIN || errno == EACCES)
        return IoCode::SharingViolation;
    return LastError();
}

// Once the lock is held, a FUSE file system's client is made to drop what it keeps of the file:
// the open came before the last write of whoever held the lock before, and the look at the end
// must see that write. GlusterFS's client keeps a file's size (md-cache) and a small file's
// content (quick-read) for a second, whatever the kernel is told:
// - a lookup of the name refreshes both, where the kernel makes one: always with the mount
//   option entry-timeout=0, else once its own entry of the name is a second old;
// - a flush of the file goes to the server, and the client takes the file's attributes from
//   its answer, dropping the content it kept where they changed; with the client's default
//   md-cache this is what makes the size true.
// A second open, or a read past the cached end, is answered from the caches. A local file
// system is not asked: its flush of an unchanged file may still flush the disk's cache.
int PastTheClientsCaches(int fd, const std::string& hostPath) {
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return LastError();
    if (system.f_type != FUSE_SUPER_MAGIC)
        return 0;
    struct statx looked {};
    if (::statx(AT_FDCWD, hostPath.c_str(), AT_STATX_FORCE_SYNC, STATX_SIZE, &looked) != 0)
        return LastError();
    return ::fdatasync(fd) == 0 ? 0 : LastError();
}

} // namespace

namespace SystemFile {

OpenedFile OpenLocked(const std::string& hostPath, int flags, Creation creation) {
    const OpenedFile opened = OpenGuarded(hostPath, flags, creation);
    if (opened.fd < 0)
        return opened;
    const int fd = opened.fd;
    if (const int code = RetryWhileShared([fd] { return LockWhole(fd); })) {
        ::close(fd);
        return {-1, code, false};
    }
    if (opened.created)
        ShareLikeFolder(fd, hostPath);
    if (const int code = PastTheClientsCaches(fd, hostPath)) {
        ::close(fd);
        return {-1, code, false};
    }
    return opened;
}

// The system always tells an open file's kind, so "kind unknown" cannot occur here.
//
// The size is asked of the file system itself, past the kernel's cache of it: on a network
// share another machine may have written since this one last looked, and a look at a stale
// end would miss a marker it wrote (a FUSE client's own caches were passed at the open). A
// local file system answers from memory all the same.
int Measure(int fd, Extent& extent) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE | STATX_INO,
                &st) != 0)
        return LastError();
    extent = {S_ISREG(st.stx_mode), st.stx_size, makedev(st.stx_dev_major, st.stx_dev_minor),
              st.stx_ino};
    return 0;
}

int ReadAt(int fd, std::uint64_t offset, char* into, std::size_t size, std::size_t& got) {
    const ssize_t read =
        WhileInterrupted([&] { return ::pread(fd, into, size, static_cast<off_t>(offset)); });
    if (read < 0)
        return LastError();
    got = static_cast<std::size_t>(read);
    return 0;
}

int Truncate(int fd, std::uint64_t length) {
    return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : LastError();
}

int Position(int fd, std::uint64_t& at) {
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (offset < 0)
        return LastError();
    at = static_cast<std::uint64_t>(offset);
    return 0;
}

// The open's O_APPEND does it for every write.
int WriteAtEnd(int) {
    return 0;
}

int Write(int fd, const char* data, std::size_t size, std::size_t& written) {
    const ssize_t n = WhileInterrupted([&] { return ::write(fd, data, size); });
    if (n < 0)
        return LastError();
    written = static_cast<std::size_t>(n);
    return 0;
}

// EINVAL is a device or pipe.
int Sync(int fd) {
    return ::fdatasync(fd) == 0 || errno == EINVAL ? 0 : LastError();
}

// Linux releases the descriptor even when close fails, EINTR included: never retried, and an
// interrupted close is no failure.
int Close(int fd) {
    return ::close(fd) == 0 || errno == EINTR ? 0 : LastError();
}

bool IsFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace SystemFile
