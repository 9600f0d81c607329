#include "platform/TextFile.h"

#include "platform/EInOutError.h"
#include "platform/GuardedOpen.h"
#include "platform/HostPath.h"
#include "platform/IoCodes.h"
#include "platform/SharingWait.h"
#include "platform/win32/WidePath.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// The descriptor kept in fd_ is a C run-time descriptor over the Win32 handle: the calls go to
// the handle, and closing the descriptor closes the handle. The system's error codes are the
// codes the log reports, as they are.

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

TextFile::~TextFile() {
    Release();
}

int TextFile::OpenLocked(int flags, Creation creation) {
    const auto host = HostPathForOpen();
    if (!host)
        return -1;
    // The open's own sharing is the lock: another writer's handle makes it fail with 32, and
    // it is tried again for a moment, as on every system.
    OpenedFile opened;
    const int code = RetryWhileShared([&] {
        opened = OpenGuarded(*host, flags, creation);
        return opened.fd < 0 ? opened.code : 0;
    });
    if (code != 0) {
        Fail(code);
        return -1;
    }
    return opened.fd;
}

void TextFile::Append() {
    const int fd = OpenLocked(O_RDWR | O_APPEND, Creation::ExistingOnly);
    if (fd < 0)
        return;
    fd_ = fd;
    CutAtMarker(fd);
    // Every write goes to the end; no other handle may write while this one is open.
    if (error_ == 0 && !MoveTo(HandleOf(fd), 0, FILE_END))
        Fail(LastError());
    if (error_ != 0)
        Release();
}

// Only disk files have an end to look at; a device is written where it stands.
void TextFile::CutAtMarker(int fd) {
    const HANDLE handle = HandleOf(fd);
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return;
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (!::GetFileInformationByHandle(handle, &info) || !::GetFileSizeEx(handle, &size)) {
        Fail(LastError());
        return;
    }
    const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    if (size.QuadPart == 0) {
        EndAt(info.dwVolumeSerialNumber, index, 0, {});
        return;
    }
    std::array<char, TailWindow> tail;
    const LONGLONG want = std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(tail.size()));
    const LONGLONG start = size.QuadPart - want;
    DWORD got = 0;
    if (!MoveTo(handle, start, FILE_BEGIN) ||
        !::ReadFile(handle, tail.data(), static_cast<DWORD>(want), &got, nullptr)) {
        Fail(LastError());
        return;
    }
    const auto* marker = static_cast<const char*>(std::memchr(tail.data(), TailMarker, got));
    const std::size_t kept = marker ? static_cast<std::size_t>(marker - tail.data()) : got;
    if (marker) {
        if (!MoveTo(handle, start + static_cast<LONGLONG>(kept), FILE_BEGIN) ||
            !::SetEndOfFile(handle)) {
            Fail(LastError());
            return;
        }
        changed_ = true;
    }
    EndAt(info.dwVolumeSerialNumber, index, static_cast<std::uint64_t>(start) + kept,
          {tail.data(), kept});
}

// One write for the whole buffer; only a short write (a full disk) makes a second, which then
// reports the failure. A failed write drops what the buffer held, also the part a short write
// already put in the file: a count is never left in the log with only some of its digits.
bool TextFile::Flush() {
    const HANDLE handle = HandleOf(fd_);
    const char* data = buffer_.data();
    std::size_t left = used_;
    std::size_t done = 0;
    used_ = 0;
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle, data, static_cast<DWORD>(left), &written, nullptr)) {
            const int code = LastError();
            TakeBack(done);
            Fail(code);
            return false;
        }
        changed_ = true;
        data += written;
        done += written;
        left -= written;
    }
    return true;
}

// The position is at the end of what was written; the file is cut back to where it stood.
void TextFile::TakeBack(std::size_t written) {
    if (written == 0)
        return;
    const HANDLE handle = HandleOf(fd_);
    LONGLONG end = 0;
    if (MoveTo(handle, 0, FILE_CURRENT, &end) && end >= static_cast<LONGLONG>(written) &&
        MoveTo(handle, end - static_cast<LONGLONG>(written), FILE_BEGIN))
        (void)::SetEndOfFile(handle);
}

void TextFile::Close() {
    if (fd_ < 0) {
        Fail(IoCode::FileNotOpen);
        return;
    }
    bool done = Flush();
    // What this open changed reaches the disk before the close reports success, so a count
    // on the screen survives a power cut. A device has nothing to flush and says so.
    if (done && changed_ && !::FlushFileBuffers(HandleOf(fd_)) &&
        ::GetLastError() != ERROR_INVALID_FUNCTION) {
        Fail(LastError());
        done = false;
    }
    const int fd = fd_;
    fd_ = -1;
    changed_ = false;
    if (::_close(fd) != 0 && done)
        Fail(LastError());
}

void TextFile::Release() {
    if (fd_ >= 0)
        ::_close(fd_);
    fd_ = -1;
    used_ = 0;
    changed_ = false;
}

bool FileExists(const std::string& path) {
    const auto host = HostPath(path);
    if (!host)
        return false;
    const DWORD attributes = ::GetFileAttributesW(WidePath(*host).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
