/*
 * Makes an empty file next to the target, named with a dot, the target's file name, a dash and six
 * random digits or lowercase letters. CommitStagedFile renames it over the target, and
 * RemoveStagedFile deletes it. Failures come back as errno values.
 */
#include "platform/StagedFile.h"

#include "platform/win32/Errno.h"
#include "platform/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <random>
#include <sys/stat.h>
#include <windows.h>

namespace {

// Tried under a new random name while the name is taken.
constexpr int Tries = 100;

} // namespace

StagedFile MakeStagedFile(const std::string& target) {
    const std::filesystem::path path(target);
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> letter(0, 35);
    StagedFile staged;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        // For the target c:\logs\run.txt a try looks like c:\logs\.run.txt-4k9a2z.
        std::string name = "." + path.filename().string() + "-";
        for (int i = 0; i < 6; ++i) {
            const int n = letter(random);
            name += static_cast<char>(n < 10 ? '0' + n : 'a' + n - 10);
        }
        const std::string candidate = (path.parent_path() / name).string();
        // _O_EXCL makes the open fail with EEXIST when the name exists, so an existing file is
        // never taken over.
        const int fd = ::_wopen(WidePath(candidate).c_str(),
                                _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            ::_close(fd);
            staged.path = candidate;
            return staged;
        }
        if (errno != EEXIST) {
            staged.error = errno;
            return staged;
        }
    }
    staged.error = EEXIST;
    return staged;
}

// The rename replaces an existing target and returns 0, or else the Win32 error as errno.
int CommitStagedFile(const std::string& staged, const std::string& target) {
    if (::MoveFileExW(WidePath(staged).c_str(), WidePath(target).c_str(),
                      MOVEFILE_REPLACE_EXISTING))
        return 0;
    return ErrnoFromWin32(::GetLastError());
}

void RemoveStagedFile(const std::string& staged) {
    ::DeleteFileW(WidePath(staged).c_str());
}
