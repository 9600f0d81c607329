#include "platform/FileStamp.h"

#include "platform/win32/Errno.h"
#include "platform/win32/WidePath.h"

#include <cerrno>
#include <windows.h>

// An open that asks for no access to the data, shared every way, conflicts with no other
// open; the handle gives the volume and the file's index, which name the file itself.
FileStamp StampOf(const std::string& path) {
    FileStamp stamp;
    const HANDLE handle = ::CreateFileW(
        WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        stamp.error = ErrnoFromWin32(::GetLastError());
        return stamp;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        stamp.error = ErrnoFromWin32(::GetLastError());
    } else {
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            stamp.kind = FileKind::Folder;
        else if (::GetFileType(handle) != FILE_TYPE_DISK)
            stamp.kind = FileKind::Other;
        stamp.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
        stamp.volume = info.dwVolumeSerialNumber;
        stamp.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        stamp.modified =
            static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                      info.ftLastWriteTime.dwLowDateTime);
    }
    ::CloseHandle(handle);
    return stamp;
}
