#include "platform/ReadOnlyFile.h"

#include "platform/win32/Errno.h"
#include "platform/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

FileKind KindOf(HANDLE handle) {
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return FileKind::Regular;
    case FILE_TYPE_PIPE:
        return FileKind::Fifo;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    default:
        return FileKind::Other;
    }
}

} // namespace

// The open shares the file with writers, so it is never in a writer's way; a failure is told
// as an errno, as on every system.
ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        kind_ = FileKind::Folder;
        error_ = EISDIR;
        return;
    }
    // Shared for deleting too: a log renamed over or removed while it is read goes its way.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error_ = ErrnoFromWin32(::GetLastError());
        return;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        error_ = EMFILE;
        return;
    }
    kind_ = KindOf(handle);
    if (kind_ != FileKind::Regular) {
        ::_close(fd);
        return;
    }
    fd_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0)
        ::_close(fd_);
}

// The system's own read, not the C run-time's: once _read has met the end of the file it gives
// nothing more from that descriptor, though a writer has added to the file since.
std::size_t ReadOnlyFile::Read(char* into, std::size_t size) {
    const DWORD ask = size > 0x40000000 ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (::ReadFile(reinterpret_cast<HANDLE>(::_get_osfhandle(fd_)), into, ask, &got, nullptr))
        return got;
    error_ = ErrnoFromWin32(::GetLastError());
    return 0;
}

bool ReadOnlyFile::SeekTo(std::uint64_t offset) {
    const auto to = static_cast<__int64>(offset);
    if (::_lseeki64(fd_, to, SEEK_SET) == to)
        return true;
    error_ = errno;
    return false;
}

// Windows tells only by trying: an open that lets others read but not write fails with a
// sharing violation exactly while another handle may write. The try lasts no longer than one
// open and close; a writer's open that falls into it waits a moment, as for another copy.
bool ReadOnlyFile::HeldByWriter() const {
    const std::wstring wide = WidePath(path_);
    const HANDLE probe = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}
