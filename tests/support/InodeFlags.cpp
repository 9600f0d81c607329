/*
 * Turns one Linux inode flag on or off through the get and set flags ioctls on a read-only
 * descriptor.
 */
#include "InodeFlags.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool SetInodeFlag(const std::string& path, InodeFlag flag, bool on) {
    const int bit = flag == InodeFlag::Immutable ? FS_IMMUTABLE_FL : FS_APPEND_FL;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the chosen bit changes; the other flags go back as they were read.
        flags = on ? flags | bit : flags & ~bit;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
