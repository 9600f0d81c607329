#include "platform/ReadOnlyFile.h"

#include "platform/win32/WidePath.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <share.h>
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

// The C run-time's open and read, so a failure is an errno as on every system; the open
// shares the file with writers, so it is never in a writer's way.
ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        kind_ = FileKind::Folder;
        error_ = EISDIR;
        return;
    }
    int fd = -1;
    if (const errno_t err = ::_wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0)) {
        error_ = err;
        return;
    }
    kind_ = KindOf(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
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

std::size_t ReadOnlyFile::Read(char* into, std::size_t size) {
    const unsigned int ask = size > 0x40000000 ? 0x40000000u : static_cast<unsigned int>(size);
    const int n = ::_read(fd_, into, ask);
    if (n >= 0)
        return static_cast<std::size_t>(n);
    error_ = errno;
    return 0;
}

bool ReadOnlyFile::Rewind() {
    if (::_lseeki64(fd_, 0, SEEK_SET) == 0)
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
