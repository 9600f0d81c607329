/*
 * Converts a narrow path from the ANSI code page to UTF-16 in two passes, first measuring and then
 * filling; an empty path gives an empty string.
 */
#include "platform/win32/WidePath.h"

#include <windows.h>

std::wstring WidePath(const std::string& path) {
    if (path.empty())
        return {};
    const int size = static_cast<int>(path.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), length);
    return wide;
}
