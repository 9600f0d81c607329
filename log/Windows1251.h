#pragma once

#include <optional>
#include <string>
#include <string_view>

// The log's code page, Windows-1251, read back as Unicode. Byte 98 has no character in it
// and reads as U+FFFD, the replacement character.
char32_t Windows1251CodePoint(unsigned char byte);

// Every byte decoded to one character, written as UTF-8.
std::string Windows1251ToUtf8(std::string_view bytes);

// One code point as UTF-8 (below U+10000 is all this code page needs, but any is written).
void AppendUtf8(std::string& out, char32_t codePoint);

// The byte that stands for a code point in the log's code page; no value where it has none.
std::optional<char> Windows1251Byte(char32_t codePoint);
