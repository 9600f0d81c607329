#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Align { Left, Right };

// Two spaces between columns.
inline constexpr std::size_t ColumnGap = 2;

// Characters, not bytes, so that Cyrillic text keeps its column: every character of a
// Windows-1251 text is one column wide.
std::size_t Utf8Width(std::string_view text);

// Control characters would break a row apart or move the cursor: each is shown as its
// picture (U+2400 onwards), one column wide like any other character.
std::string Printable(std::string_view utf8);

// Text wider than width cut to its first characters and "…": appends at most width
// characters and returns how many.
std::size_t AppendCut(std::string& line, std::string_view utf8, std::size_t width);

// The text in a column of this width: padded, or cut to its first characters and "…" where
// it is wider.
void AppendCell(std::string& line, std::string_view utf8, std::size_t width, Align align);
// The same where the text's width in characters is known.
void AppendCell(std::string& line, std::string_view utf8, std::size_t have, std::size_t width,
                Align align);

// Rows of cells as lines, each column as wide as its widest cell, two spaces between
// columns and nothing after the last cell.
std::string AlignColumns(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align);

// Narrows columns, in the order given and each to no less than its narrowest, until a line
// of all of them with the gaps between takes no more than width characters, or nothing is
// left to narrow.
void FitColumns(std::vector<std::size_t>& widths, const std::vector<std::size_t>& narrowest,
                const std::vector<std::size_t>& order, std::size_t width);
