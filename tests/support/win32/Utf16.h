/*
 * Converts between UTF-8 and UTF-16 with the Win32 calls, in two passes each. The first call,
 * given no buffer, returns the needed length, and the second fills a string of exactly that size.
 */
#pragma once

#include <windows.h>

#include <string>

// UTF-8 to Windows' wide characters and back, for the tests' own programs.

inline std::wstring Wide(const std::string& text) {
    // An explicit size means no terminating null is counted or written; empty input yields 0 and
    // thus an empty result.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          length);
    return wide;
}

inline std::string Utf8(const std::wstring& wide) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    // The same two-pass sizing in the other direction, with no default-character substitution
    // asked for.
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          length, nullptr, nullptr);
    return text;
}
