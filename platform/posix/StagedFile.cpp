#include "platform/StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

StagedFile MakeStagedFile(const std::string& target) {
    const std::filesystem::path path(target);
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + "-XXXXXX"));
    StagedFile staged;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        staged.error = errno;
        return staged;
    }
    // The mode a new file of the user's would have, not the private one of a temporary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    staged.path = pattern;
    return staged;
}

int CommitStagedFile(const std::string& staged, const std::string& target) {
    return std::rename(staged.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void RemoveStagedFile(const std::string& staged) {
    ::unlink(staged.c_str());
}
