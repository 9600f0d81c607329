#pragma once

#include <cstddef>
#include <optional>

// Readies the standard output for text that is UTF-8 byte for byte, CSV's CR LF included:
// on Windows it stops the C run-time from turning LF into CR LF and has a console show UTF-8;
// elsewhere the terminal already takes the bytes as they are.
void PrepareStandardOutput();

// How many characters a line of the standard output may take: the width of the terminal it
// goes to; none when it goes to a file or a pipe.
std::optional<std::size_t> StandardOutputColumns();
