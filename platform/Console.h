#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string_view>

// Readies the standard output for text that is UTF-8 byte for byte, CSV's CR LF included:
// on Windows it stops the C run-time from turning LF into CR LF; elsewhere the terminal
// already takes the bytes as they are.
void PrepareStandardOutput();

// Writes UTF-8 text to the stream. A Windows console is given the text's characters, which it
// shows whatever its code page; a file, a pipe or a POSIX terminal gets the bytes as they are.
// False when the write failed.
bool WriteText(std::FILE* stream, std::string_view utf8);

// How many characters a line of the standard output may take: the width of the terminal it
// goes to; none when it goes to a file or a pipe.
std::optional<std::size_t> StandardOutputColumns();
