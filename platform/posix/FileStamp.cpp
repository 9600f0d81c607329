#include "platform/FileStamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

// Asked of the file system itself, past the kernel's cache of the file's size and times: on a
// network share another machine's write reaches this one's cache only when it next asks. A
// local file system answers from memory all the same.
FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &info) != 0) {
        stamp.error = errno;
        return stamp;
    }
    const mode_t mode = info.stx_mode;
    if (S_ISDIR(mode))
        stamp.kind = FileKind::Folder;
    else if (S_ISFIFO(mode))
        stamp.kind = FileKind::Fifo;
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        stamp.kind = FileKind::Device;
    else if (!S_ISREG(mode))
        stamp.kind = FileKind::Other;
    stamp.size = info.stx_size;
    stamp.volume = (std::uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    stamp.index = info.stx_ino;
    stamp.modified =
        static_cast<std::int64_t>(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec;
    return stamp;
}
