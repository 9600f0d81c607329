#include "platform/TextFile.h"

#include "platform/EInOutError.h"
#include "platform/HostPath.h"
#include "platform/IoCodes.h"
#include "platform/SystemFile.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <iterator>
#include <utility>

// A text file's steps, the same on every system; each call of the system is a step of
// SystemFile.h, made in posix/ and win32/.

TextFile::~TextFile() {
    Release();
}

void TextFile::Assign(std::string path) {
    Release();
    error_ = 0;
    end_ = {};
    path_ = std::move(path);
}

int TextFile::OpenLocked(int flags, Creation creation) {
    Release();
    end_ = {};
    const auto host = HostPath(path_);
    if (!host) {
        Fail(IoCode::PathNotFound);
        return -1;
    }
    const OpenedFile opened = SystemFile::OpenLocked(*host, flags, creation);
    if (opened.fd < 0)
        Fail(opened.code);
    return opened.fd;
}

void TextFile::EndAt(std::uint64_t volume, std::uint64_t index, std::uint64_t size,
                     std::string_view last) noexcept {
    end_.Seen = true;
    end_.Volume = volume;
    end_.Index = index;
    end_.Size = size;
    end_.LastSize = std::min(last.size(), end_.Last.size());
    std::copy_n(last.end() - end_.LastSize, end_.LastSize, end_.Last.data());
}

void TextFile::Rewrite() {
    // Never emptied: a file that came into being since the caller looked stays whole.
    fd_ = OpenLocked(O_WRONLY, Creation::CreateIfMissing);
}

void TextFile::Append() {
    fd_ = OpenLocked(O_RDWR | O_APPEND, Creation::ExistingOnly);
    if (fd_ < 0)
        return;
    CutAtMarker();
    if (error_ == 0)
        Succeeded(SystemFile::WriteAtEnd(fd_));
    // A failed open to append keeps nothing open, and so nothing locked, for a later check.
    if (error_ != 0)
        Release();
}

// The look at the end: the file's last bytes, read once, and the cut at a marker among them.
// Only a regular file has an end; a device or pipe is written where it stands.
void TextFile::CutAtMarker() {
    SystemFile::Extent extent;
    if (!Succeeded(SystemFile::Measure(fd_, extent)) || !extent.regular)
        return;
    if (extent.size == 0) {
        EndAt(extent.volume, extent.index, 0, {});
        return;
    }
    // One byte more than the look needs: a read that goes on past the measured size, or stops
    // short of it, shows a size and bytes of different moments (a share's client answering one
    // of them from a stale cache). The end is then not known, and a write there would be a
    // guess.
    std::array<char, TextTail::Window + 1> tail;
    const std::uint64_t want = std::min<std::uint64_t>(extent.size, TextTail::Window);
    const std::uint64_t start = extent.size - want;
    std::size_t got = 0;
    if (!Succeeded(
            SystemFile::ReadAt(fd_, start, tail.data(), static_cast<std::size_t>(want) + 1, got)))
        return;
    if (got != want) {
        Fail(IoCode::ReadFault);
        return;
    }
    const std::size_t cut = TextTail::CutAt(std::string_view(tail.data(), got));
    const std::size_t kept = cut == std::string_view::npos ? got : cut;
    if (cut != std::string_view::npos) {
        if (!Succeeded(SystemFile::Truncate(fd_, start + cut)))
            return;
        changed_ = true;
    }
    EndAt(extent.volume, extent.index, start + kept, std::string_view(tail.data(), kept));
}

void TextFile::WriteText(std::string_view text) {
    if (fd_ < 0) {
        Fail(IoCode::FileNotOpen);
        return;
    }
    while (!text.empty()) {
        const std::size_t take = std::min(text.size(), buffer_.size() - used_);
        std::copy_n(text.data(), take, buffer_.data() + used_);
        used_ += take;
        text.remove_prefix(take);
        if (used_ == buffer_.size())
            Flush();
    }
}

void TextFile::WriteInteger(std::int32_t value) {
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    WriteText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void TextFile::WriteLineBreak() {
    WriteText("\r\n");
}

// One write for the whole buffer; only a short write (a full disk, a size limit) makes a
// second, which then reports the failure. A failed write drops what the buffer held, also
// the part a short write already put in the file: a count is never left in the log with only
// some of its digits.
bool TextFile::Flush() {
    const char* data = buffer_.data();
    std::size_t left = used_;
    std::size_t done = 0;
    used_ = 0;
    while (left > 0) {
        std::size_t written = 0;
        if (const int code = SystemFile::Write(fd_, data, left, written)) {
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

// The position is at the end of what was written; the file is cut back to where it stood. A
// device or pipe has no position and keeps what it got; the write's own failure is the one
// reported either way.
void TextFile::TakeBack(std::size_t written) {
    std::uint64_t end = 0;
    if (written > 0 && SystemFile::Position(fd_, end) == 0 && end >= written)
        (void)SystemFile::Truncate(fd_, end - written);
}

void TextFile::Close() {
    if (fd_ < 0) {
        Fail(IoCode::FileNotOpen);
        return;
    }
    bool done = Flush();
    // What this open changed reaches the disk before the close reports success, so a count
    // on the screen survives a power cut. An open that changed nothing has nothing to flush.
    // The lock is held through the flush and goes with the close: on a network share the
    // flush is what takes these bytes to the server, so the next machine's look at the end
    // sees them, and a flush that fails is reported before anyone else has written after them.
    if (done && changed_)
        done = Succeeded(SystemFile::Sync(fd_));
    const int fd = fd_;
    fd_ = -1;
    changed_ = false;
    // The first failure is the one reported: a close that fails after a failed write or flush
    // adds nothing to it.
    const int code = SystemFile::Close(fd);
    if (done && code != 0)
        Fail(code);
}

void TextFile::Release() {
    if (fd_ >= 0)
        (void)SystemFile::Close(fd_);
    fd_ = -1;
    used_ = 0;
    changed_ = false;
}

void TextFile::Check() {
    if (error_ == 0)
        return;
    const int code = error_;
    error_ = 0;
    Release();
    throw EInOutError(code);
}

bool FileExists(const std::string& path) {
    const auto host = HostPath(path);
    return host && SystemFile::IsFile(*host);
}
