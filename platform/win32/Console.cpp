/*
 * Writes UTF-8 text to a C stream. On a console it flushes the stream, converts the text to UTF-16
 * and hands it to WriteConsoleW in chunks; otherwise the bytes go through fwrite unchanged.
 * PrepareStandardOutput puts stdout and stderr in binary mode, so the run-time does not translate
 * newlines. StandardOutputColumns gives the width of the visible console window.
 */
#include "platform/Console.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

// A console's own output call takes this many characters at a time; older consoles refuse
// one write much above 64 KiB.
constexpr std::size_t ConsoleChunk = 8192;

// A stream counts as a console only if GetConsoleMode accepts its handle; a redirect to a file or
// pipe gives null.
HANDLE ConsoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

// Two passes: the first call only measures, the second fills a string of that length; an empty
// view gives an empty string.
std::wstring Utf16(std::string_view utf8) {
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    return wide;
}

bool WriteConsoleText(HANDLE console, const std::wstring& text) {
    for (std::size_t at = 0; at < text.size();) {
        // For example, 20000 characters go out as 8192, 8192 and 3616.
        std::size_t count = (std::min)(ConsoleChunk, text.size() - at);
        // A surrogate pair stays in one write.
        if (at + count < text.size() && IS_HIGH_SURROGATE(text[at + count - 1]))
            --count;
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + at, static_cast<DWORD>(count), &written,
                             nullptr) ||
            written == 0)
            return false;
        // Advances by what was accepted, so a partial write resumes at the right place; zero
        // written returns false rather than looping forever.
        at += written;
    }
    return true;
}

} // namespace

void PrepareStandardOutput() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool WriteText(std::FILE* stream, std::string_view utf8) {
    if (const HANDLE console = ConsoleOf(stream)) {
        // What the C run-time holds for the stream goes first.
        return std::fflush(stream) == 0 && WriteConsoleText(console, Utf16(utf8));
    }
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

std::optional<std::size_t> StandardOutputColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return std::nullopt;
    // Counts both edges of the window: Left 0 and Right 119 give 120 columns.
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}
