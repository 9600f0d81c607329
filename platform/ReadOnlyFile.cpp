/*
 * Reads a whole file into memory in one call. It opens the file read-only, refuses a folder with
 * EISDIR, then appends 64 KiB chunks until the end of the file.
 */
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

} // namespace

FileContents ReadWholeFile(const std::string& path) {
    FileContents contents;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        contents.Error = errno;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        contents.Error = errno;
    else if (S_ISDIR(info.st_mode))
        contents.Error = EISDIR;
    else
        contents.Error = ReadAll(fd, contents.Bytes);
    ::close(fd);
    // After any failure no partial bytes are returned, so a caller gets the whole file or nothing.
    if (contents.Error != 0)
        contents.Bytes.clear();
    return contents;
}
