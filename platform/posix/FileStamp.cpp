#include "platform/FileStamp.h"

#include <cerrno>
#include <sys/stat.h>

FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        stamp.error = errno;
        return stamp;
    }
    if (S_ISDIR(info.st_mode))
        stamp.kind = FileKind::Folder;
    else if (S_ISFIFO(info.st_mode))
        stamp.kind = FileKind::Fifo;
    else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        stamp.kind = FileKind::Device;
    else if (!S_ISREG(info.st_mode))
        stamp.kind = FileKind::Other;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.volume = static_cast<std::uint64_t>(info.st_dev);
    stamp.index = static_cast<std::uint64_t>(info.st_ino);
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}
