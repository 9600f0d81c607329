/*
 * Measures UTF-8 text in characters, turns control bytes into their visible pictures, and lays
 * rows out as padded columns for a terminal.
 */
#include "results/Columns.h"

#include "log/Windows1251.h"

#include <algorithm>

namespace {

constexpr std::string_view ColumnGap = "  ";
constexpr char32_t ControlPictures = 0x2400;
constexpr char32_t DeletePicture = 0x2421;

bool ContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Counts every byte that is not a continuation byte (10xxxxxx), so "Иван", eight bytes, is four
// wide.
std::size_t Utf8Width(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !ContinuationByte(c); }));
}

std::string Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // A control byte maps to U+2400 plus its value, so a tab (0x09) shows as U+2409.
        if (byte < 0x20)
            AppendUtf8(out, ControlPictures + byte);
        else if (byte == 0x7F)
            AppendUtf8(out, DeletePicture);
        else
            out += c;
    }
    return out;
}

std::string AlignColumns(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align) {
    // Only as many columns as align has are laid out; extra cells are dropped.
    std::vector<std::size_t> widths(align.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], Utf8Width(row[i]));
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            if (i > 0)
                line += ColumnGap;
            const std::string pad(widths[i] - Utf8Width(row[i]), ' ');
            line += align[i] == Align::Right ? pad + row[i] : row[i] + pad;
        }
        // A line of only spaces is emptied: find_last_not_of gives npos, and npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}
