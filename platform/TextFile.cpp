#include "platform/TextFile.h"

#include "platform/EInOutError.h"
#include "platform/HostPath.h"
#include "platform/IoCodes.h"

#include <algorithm>
#include <charconv>
#include <fcntl.h>
#include <iterator>
#include <utility>

// What a text file does the same on every system: binding, the buffer, the check. Opening,
// writing to the system and closing are in posix/ and win32/.

void TextFile::Assign(std::string path) {
    Release();
    error_ = 0;
    end_ = {};
    path_ = std::move(path);
}

std::optional<std::string> TextFile::HostPathForOpen() {
    Release();
    end_ = {};
    auto host = HostPath(path_);
    if (!host)
        Fail(IoCode::PathNotFound);
    return host;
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

void TextFile::Check() {
    if (error_ == 0)
        return;
    const int code = error_;
    error_ = 0;
    Release();
    throw EInOutError(code);
}
