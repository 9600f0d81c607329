#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text of the log (Windows-1251) appended as UTF-8, each byte one character.
void AppendDecoded(std::string& out, std::string_view bytes);

// The same as it is shown to a reader: a control byte would break a row apart or move the
// cursor, and a spreadsheet drops it, so each is shown as its picture (U+2400 onwards, U+2421
// for DEL), one character like any other. No character of Windows-1251 looks like a picture,
// so what is shown still tells every byte.
void AppendShown(std::string& out, std::string_view bytes);
std::string Shown(std::string_view bytes);

// The picture of a control byte (below 20 or 7F); the byte itself for any other.
char32_t ControlPicture(unsigned char byte);

// The length of the UTF-8 character that starts at text[at], 0 where none does (a stray
// continuation, a lead without its continuations, an overlong or surrogate form).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// Bytes that are UTF-8 with Cyrillic letters in it, as another program writes a name: each
// Cyrillic letter of Windows-1251 is a byte from C0, which UTF-8 allows only before a byte
// below C0, so a name written in the log's own code page almost never reads so.
bool ReadsAsUtf8Text(std::string_view bytes);
// Such bytes appended as they are, control bytes as their pictures when asked.
void AppendUtf8Text(std::string& out, std::string_view utf8, bool pictures);
