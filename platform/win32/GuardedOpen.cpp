#include "platform/GuardedOpen.h"

#include "platform/win32/WidePath.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Windows has no links planted in shared folders to guard against here, and a new file takes
// its folder's inheritable access rules by itself. What this open adds is the sharing: other
// opens may read the file, none may write it until this handle is closed. A writer's open
// while another holds the file fails with code 32, the system's own sharing violation.
OpenedFile OpenGuarded(const std::string& hostPath, int flags, Creation creation) {
    DWORD access = GENERIC_WRITE;
    if ((flags & O_ACCMODE) == O_RDWR)
        access |= GENERIC_READ;
    const bool create = creation == Creation::CreateIfMissing;
    const HANDLE handle =
        ::CreateFileW(WidePath(hostPath).c_str(), access, FILE_SHARE_READ, nullptr,
                      create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {-1, static_cast<int>(::GetLastError()), false};
    // OPEN_ALWAYS tells by this code that the file was there already.
    const bool created = create && ::GetLastError() != ERROR_ALREADY_EXISTS;
    // The interface keeps a C run-time descriptor; it owns the handle from here on.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return {-1, ERROR_TOO_MANY_OPEN_FILES, false};
    }
    return {fd, 0, created};
}
