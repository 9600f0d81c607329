#include "platform/TextFile.h"

#include "platform/EInOutError.h"
#include "platform/GuardedOpen.h"
#include "platform/HostPath.h"
#include "platform/IoCodes.h"
#include "platform/SharingWait.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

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
    return IoCodeFromErrno(errno);
}

} // namespace

TextFile::~TextFile() {
    Release();
}

int TextFile::OpenLocked(int flags, Creation creation) {
    const auto host = HostPathForOpen();
    if (!host)
        return -1;
    const OpenedFile opened = OpenGuarded(*host, flags, creation);
    if (opened.fd < 0) {
        Fail(opened.code);
        return -1;
    }
    const int fd = opened.fd;
    if (const int code = RetryWhileShared([fd] { return LockWhole(fd); })) {
        ::close(opened.fd);
        Fail(code);
        return -1;
    }
    if (opened.created)
        ShareLikeFolder(opened.fd, *host);
    return opened.fd;
}

void TextFile::Append() {
    const int fd = OpenLocked(O_RDWR | O_APPEND, Creation::ExistingOnly);
    if (fd < 0)
        return;
    fd_ = fd;
    CutAtMarker(fd);
    if (error_ != 0)
        Release();
}

// Only regular files have an end to look at. Devices and pipes are written where they stand;
// the system always tells an open file's kind, so "kind unknown" cannot occur here.
//
// The size is asked of the file system itself, past the kernel's cache of it: on a network
// share another machine may have written since this one last looked, and a look at a stale
// end would miss a marker it wrote. (Caches inside a share's own client are its mount's
// business; see the README.) A local file system answers from memory all the same.
void TextFile::CutAtMarker(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE | STATX_INO,
                &st) != 0) {
        Fail(IoCodeFromErrno(errno));
        return;
    }
    if (!S_ISREG(st.stx_mode))
        return;
    const std::uint64_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
    if (st.stx_size == 0) {
        EndAt(device, st.stx_ino, 0, {});
        return;
    }
    std::array<char, TailWindow> tail;
    const off_t size = static_cast<off_t>(st.stx_size);
    const off_t want = std::min<off_t>(size, static_cast<off_t>(tail.size()));
    const off_t start = size - want;
    ssize_t got;
    do {
        got = ::pread(fd, tail.data(), static_cast<std::size_t>(want), start);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(IoCodeFromErrno(errno));
        return;
    }
    const auto* marker = static_cast<const char*>(
        std::memchr(tail.data(), TailMarker, static_cast<std::size_t>(got)));
    const auto kept = static_cast<std::size_t>(marker ? marker - tail.data() : got);
    if (marker) {
        if (::ftruncate(fd, start + static_cast<off_t>(kept)) != 0) {
            Fail(IoCodeFromErrno(errno));
            return;
        }
        changed_ = true;
    }
    EndAt(device, st.stx_ino, static_cast<std::uint64_t>(start) + kept, {tail.data(), kept});
}

// One write for the whole buffer; only a short write (a full disk, a size limit) makes a
// second. A failed write drops what the buffer held, also the part a short write already
// put in the file: a count is never left in the log with only some of its digits.
bool TextFile::Flush() {
    const char* data = buffer_.data();
    std::size_t left = used_;
    std::size_t done = 0;
    used_ = 0;
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            TakeBack(done);
            Fail(IoCodeFromErrno(err));
            return false;
        }
        changed_ = true;
        data += written;
        done += static_cast<std::size_t>(written);
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Appending leaves the offset at the end of what was written. A device or pipe has no
// offset and keeps what it got; the write's own failure is the one reported either way.
void TextFile::TakeBack(std::size_t written) {
    if (written == 0)
        return;
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= static_cast<off_t>(written))
        (void)::ftruncate(fd_, end - static_cast<off_t>(written));
}

void TextFile::Close() {
    if (fd_ < 0) {
        Fail(IoCode::FileNotOpen);
        return;
    }
    bool done = Flush();
    // What this open changed reaches the disk before the close reports success, so a count
    // on the screen survives a power cut. An open that changed nothing has nothing to flush;
    // EINVAL is a device or pipe, which has no disk to flush to. The lock is held through
    // the flush and goes with the close: on a network share the flush is what takes these
    // bytes to the server, so the next machine's look at the end sees them, and a flush that
    // fails is reported before anyone else has written after them.
    if (done && changed_ && ::fdatasync(fd_) != 0 && errno != EINVAL) {
        Fail(IoCodeFromErrno(errno));
        done = false;
    }
    const int fd = fd_;
    fd_ = -1;
    changed_ = false;
    // Linux releases the descriptor even when close fails, EINTR included: never retried.
    if (::close(fd) != 0 && done && errno != EINTR)
        Fail(IoCodeFromErrno(errno));
}

void TextFile::Release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    used_ = 0;
    changed_ = false;
}

bool FileExists(const std::string& path) {
    const auto host = HostPath(path);
    if (!host)
        return false;
    struct stat st {};
    return ::stat(host->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
