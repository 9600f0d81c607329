#include "platform/GuardedOpen.h"

#include "platform/IoCodes.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFileMode = 0666; // narrowed by the umask

int OpenRetrying(int dir, const char* path, int flags) {
    int fd;
    do {
        fd = ::openat(dir, path, flags | O_CLOEXEC | O_NOCTTY, NewFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder part of a host path: "." for a bare name.
std::string FolderOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : hostPath.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ENOENT covers both a missing file and a missing folder on the way; the two get
// different codes.
int OpenFailureCode(int err, const std::string& hostPath) {
    if (err == ENOENT && !IsFolder(FolderOf(hostPath)))
        return IoCode::PathNotFound;
    return IoCodeFromErrno(err);
}

std::string NameOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The link is opened itself (O_PATH), and its owner and target are read from that one
// inode: a link swapped in after the check is never the one followed.
OpenedFile OpenThroughLink(const std::string& hostPath, int flags) {
    const Descriptor folder(
        OpenRetrying(AT_FDCWD, FolderOf(hostPath).c_str(), O_PATH | O_DIRECTORY));
    if (folder.get() < 0)
        return {-1, OpenFailureCode(errno, hostPath), false};
    const Descriptor link(
        OpenRetrying(folder.get(), NameOf(hostPath).c_str(), O_PATH | O_NOFOLLOW));
    struct stat linkInfo {
    }, folderInfo{};
    if (link.get() < 0 || ::fstat(link.get(), &linkInfo) != 0 ||
        ::fstat(folder.get(), &folderInfo) != 0)
        return {-1, OpenFailureCode(errno, hostPath), false};
    // The entry is no longer a link (or never was: a loop higher up the path).
    if (!S_ISLNK(linkInfo.st_mode))
        return {-1, IoCodeFromErrno(ELOOP), false};
    if (linkInfo.st_uid != ::geteuid() && linkInfo.st_uid != folderInfo.st_uid)
        return {-1, IoCode::AccessDenied, false};
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(link.get(), "", target, sizeof target);
    if (length < 0)
        return {-1, IoCodeFromErrno(errno), false};
    if (static_cast<std::size_t>(length) == sizeof target)
        return {-1, IoCode::FilenameTooLong, false};
    target[length] = '\0';
    // A relative target is resolved from the link's folder, as the kernel does.
    const int fd = OpenRetrying(folder.get(), target, flags);
    if (fd < 0)
        return {-1, IoCodeFromErrno(errno), false};
    return {fd, 0, false};
}

} // namespace

OpenedFile OpenGuarded(const std::string& hostPath, int flags, Creation creation) {
    const char* path = hostPath.c_str();
    const bool create = creation == Creation::CreateIfMissing;
    // O_EXCL tells whether this open made the file; O_NOFOLLOW stops at a link, which is
    // looked at before it is followed.
    int fd = OpenRetrying(AT_FDCWD, path, flags | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0));
    if (fd >= 0)
        return {fd, 0, create};
    // Something stands at the path since the caller looked: a file, which is opened as it is
    // (never emptied), or a link.
    if (create && errno == EEXIST)
        fd = OpenRetrying(AT_FDCWD, path, flags | O_NOFOLLOW);
    if (fd >= 0)
        return {fd, 0, false};
    if (errno == ELOOP)
        return OpenThroughLink(hostPath, flags | (create ? O_CREAT : 0));
    return {-1, OpenFailureCode(errno, hostPath), false};
}

void ShareLikeFolder(int fd, const std::string& hostPath) {
    struct stat folder {
    }, file{};
    if (::stat(FolderOf(hostPath).c_str(), &folder) != 0)
        return;
    mode_t shared = 0;
    if (folder.st_mode & S_IWGRP)
        shared |= S_IRGRP | S_IWGRP;
    if (folder.st_mode & S_IWOTH)
        shared |= S_IROTH | S_IWOTH;
    if (shared == 0 || ::fstat(fd, &file) != 0 || (file.st_mode & shared) == shared)
        return;
    // A file system without Unix modes (a FAT or SMB share) refuses; its file stays as the
    // share's own rules make it, and the registration goes on.
    (void)::fchmod(fd, (file.st_mode & 07777) | shared);
}
