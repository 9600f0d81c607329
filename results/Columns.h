#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Align { Left, Right };

// Characters, not bytes, so that Cyrillic text keeps its column: every character of a
// Windows-1251 text is one column wide.
std::size_t Utf8Width(std::string_view text);

// Control characters would break a row apart or move the cursor: each is shown as its
// picture (U+2400 onwards), one column wide like any other character.
std::string Printable(std::string_view utf8);

// Rows of cells as lines, each column as wide as its widest cell, two spaces between
// columns and nothing after the last cell.
std::string AlignColumns(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align);
