#pragma once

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
