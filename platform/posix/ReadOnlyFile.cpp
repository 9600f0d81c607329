#include "platform/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int ReadAll(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return 0;
        } else if (errno != EINTR) {
            return errno;
        }
    }
}

// Asks whether a lock of another process would refuse a reader's lock, which only a write
// lock does; asking takes no lock.
bool HeldByWriter(int fd) {
    struct flock query {};
    query.l_type = F_RDLCK;
    query.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
}

} // namespace

FileContents ReadWholeFile(const std::string& path) {
    FileContents contents;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        contents.Error = errno;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        contents.Error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        contents.Error = EISDIR;
    } else {
        // Asked before and after, so a writer at work during the read is seen.
        contents.HeldByWriter = HeldByWriter(fd);
        contents.Error = ReadAll(fd, contents.Bytes);
        contents.HeldByWriter = HeldByWriter(fd) || contents.HeldByWriter;
    }
    ::close(fd);
    if (contents.Error != 0)
        contents.Bytes.clear();
    return contents;
}
