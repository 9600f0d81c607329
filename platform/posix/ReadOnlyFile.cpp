#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    return FileKind::Other;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    // Without O_NONBLOCK the open of a pipe waits for a writer that may never come; what was
    // opened is looked at before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error_ = errno;
    } else {
        kind_ = KindOf(info.st_mode);
        if (kind_ == FileKind::Folder)
            error_ = EISDIR;
        // A file system in user space may pass the flag on to its own reads.
        else if (kind_ == FileKind::Regular && ::fcntl(fd, F_SETFL, 0) != 0)
            error_ = errno;
    }
    if (error_ != 0 || kind_ != FileKind::Regular) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t ReadOnlyFile::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR) {
            error_ = errno;
            return 0;
        }
    }
}

bool ReadOnlyFile::SeekTo(std::uint64_t offset) {
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset))
        return true;
    error_ = errno;
    return false;
}

bool ReadOnlyFile::HeldByWriter() const {
    // Only a write lock of another process would refuse a reader's lock.
    struct flock query {};
    query.l_type = F_RDLCK;
    query.l_whence = SEEK_SET;
    return ::fcntl(fd_, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
}
