/*
 * Reads the lab's setting and vets the paths it depends on. ReadLabSetting refuses a setting that
 * is not a regular file, or whose real path or any folder above it fails RootOnlyProblem. It then
 * takes the last "folder=" line and resolves that folder's real path. FolderProblem checks the
 * log's folder for the writer's group and checks the folders above it with RootOnlyProblem.
 */
#include "writer/LabSetting.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string RealPath(const std::string& path, std::string& problem) {
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real)) {
        problem = path + ": " + std::strerror(errno);
        return {};
    }
    return real;
}

bool WritableByOthers(const struct stat& st) {
    // The sticky bit excuses group or other write access, so a folder of mode 1777 passes.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    // CR is trimmed only at the end, so CRLF lines read like LF lines.
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

std::string RootOnlyProblem(const std::string& realPath) {
    // From the path itself up to the root folder.
    std::string path = realPath;
    while (true) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return path + ": " + std::strerror(errno);
        if (st.st_uid != 0)
            return path + ": not owned by root";
        if (WritableByOthers(st))
            return path + ": others than root may change it";
        if (path == "/")
            return {};
        const auto slash = path.find_last_of('/');
        // Climbs one folder at a time: "/srv/a/b", then "/srv/a", "/srv", "/".
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

LabSetting ReadLabSetting(const std::string& settingPath) {
    LabSetting setting;
    struct stat st {};
    if (::lstat(settingPath.c_str(), &st) != 0) {
        // A missing file alone means no lab; any other lstat failure refuses.
        if (errno == ENOENT)
            return setting;
        setting.state = LabSetting::State::Refused;
        setting.problem = settingPath + ": " + std::strerror(errno);
        return setting;
    }
    // From here every early return leaves the state Refused.
    setting.state = LabSetting::State::Refused;
    if (!S_ISREG(st.st_mode)) {
        setting.problem = settingPath + ": not a regular file";
        return setting;
    }
    std::string problem;
    const std::string real = RealPath(settingPath, problem);
    // problem holds either RealPath's error or RootOnlyProblem's text.
    if (real.empty() || !(problem = RootOnlyProblem(real)).empty()) {
        setting.problem = problem + " (the lab's setting is ignored)";
        return setting;
    }
    // O_NOFOLLOW makes the open fail if a link was put at the checked path.
    const int fd = ::open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        setting.problem = settingPath + ": " + std::strerror(errno);
        return setting;
    }
    std::string text;
    char chunk[512];
    ssize_t got;
    // Reading stops at end or error, or once 64 KiB is gathered; the last chunk may run past that
    // by up to 511 bytes.
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0 && text.size() < 65536)
        text.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    std::string folder;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        const std::string line =
            Trimmed(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
        // "folder = /srv/lab" gives "/srv/lab"; "folders=/x" is skipped because "s" lies before
        // '='. A later folder line replaces an earlier one.
        if (line.rfind("folder", 0) == 0) {
            const auto equals = line.find('=');
            if (equals != std::string::npos && Trimmed(line.substr(6, equals - 6)).empty())
                folder = Trimmed(line.substr(equals + 1));
        }
    }
    if (folder.empty() || folder.front() != '/') {
        setting.problem = settingPath + ": names no absolute folder (folder=/path)";
        return setting;
    }
    // The real path resolves links, so FolderProblem sees the folder that is actually used.
    setting.folder = RealPath(folder, problem);
    if (setting.folder.empty()) {
        setting.problem = problem;
        return setting;
    }
    setting.state = LabSetting::State::Ready;
    return setting;
}

std::string FolderProblem(const std::string& folder, gid_t writerGroup) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return folder + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return folder + ": not a folder";
    if (st.st_uid != 0)
        return folder + ": not owned by root";
    if (st.st_gid != writerGroup)
        return folder + ": not of the writer's group";
    // Group write is allowed here, because it is the writer's group; others' write is refused even
    // on a sticky folder.
    if (st.st_mode & S_IWOTH)
        return folder + ": everyone may write it";
    // "/lab" has "/" as its parent; a path with no slash skips the climb.
    const auto slash = folder.find_last_of('/');
    return slash == std::string::npos ? std::string()
                                      : RootOnlyProblem(slash == 0 ? "/" : folder.substr(0, slash));
}
