#include "platform/SystemFile.h"

#include "platform/SharingWait.h"
#include "platform/win32/WidePath.h"

#include <io.h>
#include <windows.h>

// The calls go to the Win32 handle under the C run-time descriptor; closing the descriptor
// closes the handle. The system's error codes are the codes the log reports, as they are.

namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

int LastError() {
    return static_cast<int>(::GetLastError());
}

bool MoveTo(HANDLE handle, LONGLONG offset, DWORD from, LONGLONG* position = nullptr) {
    LARGE_INTEGER distance{}, reached{};
    distance.QuadPart = offset;
    if (!::SetFilePointerEx(handle, distance, &reached, from))
        return false;
    if (position)
        *position = reached.QuadPart;
    return true;
}

} // namespace

namespace SystemFile {

// The open's own sharing is the lock: another writer's handle makes it fail with 32, and it
// is tried again for a moment, as on every system.
OpenedFile OpenLocked(const std::string& hostPath, int flags, Creation creation) {
    OpenedFile opened;
    const int code = RetryWhileShared([&] {
        opened = OpenGuarded(hostPath, flags, creation);
        return opened.fd < 0 ? opened.code : 0;
    });
    if (code != 0)
        return {-1, code, false};
    return opened;
}

// Only disk files have an end to look at; a device is written where it stands.
int Measure(int fd, Extent& extent) {
    const HANDLE handle = HandleOf(fd);
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        extent = {};
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandle(handle, &info) || !::GetFileSizeEx(handle, &size))
        return LastError();
    extent = {true, static_cast<std::uint64_t>(size.QuadPart), info.dwVolumeSerialNumber,
              (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    return 0;
}

int ReadAt(int fd, std::uint64_t offset, char* into, std::size_t size, std::size_t& got) {
    const HANDLE handle = HandleOf(fd);
    DWORD read = 0;
    if (!MoveTo(handle, static_cast<LONGLONG>(offset), FILE_BEGIN) ||
        !::ReadFile(handle, into, static_cast<DWORD>(size), &read, nullptr))
        return LastError();
    got = read;
    return 0;
}

// The end of the file is set where the position stands; the position stays there.
int Truncate(int fd, std::uint64_t length) {
    const HANDLE handle = HandleOf(fd);
    if (!MoveTo(handle, static_cast<LONGLONG>(length), FILE_BEGIN) || !::SetEndOfFile(handle))
        return LastError();
    return 0;
}

int Position(int fd, std::uint64_t& at) {
    LONGLONG position = 0;
    if (!MoveTo(HandleOf(fd), 0, FILE_CURRENT, &position))
        return LastError();
    at = static_cast<std::uint64_t>(position);
    return 0;
}

// Writes go where the position stands; no other handle may write while this one is open, so
// the end found now stays the end.
int WriteAtEnd(int fd) {
    return MoveTo(HandleOf(fd), 0, FILE_END) ? 0 : LastError();
}

int Write(int fd, const char* data, std::size_t size, std::size_t& written) {
    DWORD done = 0;
    if (!::WriteFile(HandleOf(fd), data, static_cast<DWORD>(size), &done, nullptr))
        return LastError();
    written = done;
    return 0;
}

// A device has nothing to flush and says so.
int Sync(int fd) {
    if (::FlushFileBuffers(HandleOf(fd)) || ::GetLastError() == ERROR_INVALID_FUNCTION)
        return 0;
    return LastError();
}

int Close(int fd) {
    return ::_close(fd) == 0 ? 0 : LastError();
}

bool IsFile(const std::string& hostPath) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(hostPath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace SystemFile
