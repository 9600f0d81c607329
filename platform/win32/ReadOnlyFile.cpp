#include "platform/ReadOnlyFile.h"

#include "platform/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>

namespace {

int ReadAll(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const int n = ::_read(fd, chunk, sizeof chunk);
        if (n > 0)
            bytes.append(chunk, static_cast<std::size_t>(n));
        else if (n == 0)
            return 0;
        else
            return errno;
    }
}

// Windows tells only by trying: an open that lets others read but not write fails with a
// sharing violation exactly while another handle may write. The try lasts no longer than
// one open and close; a writer's open that falls into it is refused for that moment as if
// another copy of the program held the log.
bool HeldByWriter(const std::wstring& path) {
    const HANDLE probe = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

// The C run-time's open and read, so the failure is an errno as on every system; the open
// shares the file with writers, so it is never in a writer's way.
FileContents ReadWholeFile(const std::string& path) {
    FileContents contents;
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        contents.Error = EISDIR;
        return contents;
    }
    int fd = -1;
    if (const errno_t err = ::_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0)) {
        contents.Error = err;
        return contents;
    }
    // Asked before and after, so a writer at work during the read is seen.
    contents.HeldByWriter = HeldByWriter(wide);
    contents.Error = ReadAll(fd, contents.Bytes);
    contents.HeldByWriter = HeldByWriter(wide) || contents.HeldByWriter;
    ::_close(fd);
    if (contents.Error != 0)
        contents.Bytes.clear();
    return contents;
}
