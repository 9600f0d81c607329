/*
 * Lays text out in fixed-width columns, counting UTF-8 characters rather than bytes. Over-long
 * text is cut with an ellipsis, and control bytes are replaced by their pictures. AppendCell is
 * the unit: it either pads a cell to its width or cuts it. AlignColumns measures every cell first
 * and then pads, while FitColumns narrows a vector of widths that callers then pass to AppendCell.
 */
#include "results/Columns.h"

#include "log/Windows1251.h"
#include "results/Decoded.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace {

// Three bytes in UTF-8 but one column; AppendCut counts it as 1.
constexpr std::string_view Ellipsis = "…";

bool ContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the first count characters.
std::size_t PrefixBytes(std::string_view utf8, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < utf8.size(); ++at) {
        // Counts lead bytes only and stops at the lead of character count + 1: "ab" with count 1
        // stops at 'b' and returns 1. Text of count or fewer characters returns its size.
        if (!ContinuationByte(utf8[at]) && seen++ == count)
            break;
    }
    return at;
}

} // namespace

std::size_t Utf8Width(std::string_view text) {
    // Eight bytes at a time: a continuation byte has its top bit set and the next one clear.
    // Each byte's mark moved to its lowest bit, the multiplication adds them all in the top
    // byte: no population count, which without a processor's instruction is a call.
    constexpr std::uint64_t Lows = 0x0101010101010101u;
    std::size_t continuations = 0, at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        // Shifting left brings each byte's bit 6 under its bit 7, so only bytes 10xxxxxx keep a
        // mark. A bit carried into the next byte's bit 0 is masked off, and the sum does not
        // depend on byte order.
        const std::uint64_t marks = (word & ~(word << 1) & 0x8080808080808080u) >> 7;
        continuations += static_cast<std::size_t>((marks * Lows) >> 56);
    }
    for (; at < text.size(); ++at)
        continuations += ContinuationByte(text[at]);
    // "Яa" is D0 AF 61: 3 bytes, 1 continuation, width 2.
    return text.size() - continuations;
}

std::string Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // ControlPicture returns non-control bytes unchanged, including every byte from 0x80 up,
        // so multi-byte characters pass through intact.
        if (const char32_t picture = ControlPicture(byte); picture != byte)
            AppendUtf8(out, picture);
        else
            out += c;
    }
    return out;
}

std::size_t AppendCut(std::string& line, std::string_view utf8, std::size_t width) {
    // Width 0 appends nothing, not even the ellipsis.
    if (width == 0)
        return 0;
    // "…" follows the last character kept, not a space.
    std::string_view kept = utf8.substr(0, PrefixBytes(utf8, width - 1));
    const std::size_t end = kept.find_last_not_of(' ');
    // "Иванов Пётр" at width 8 keeps "Иванов " and trims it to "Иванов", then appends the ellipsis
    // and returns 7. A text of only spaces leaves just the ellipsis and returns 1.
    kept = kept.substr(0, end == std::string_view::npos ? 0 : end + 1);
    line += kept;
    line += Ellipsis;
    return Utf8Width(kept) + 1;
}

void AppendCell(std::string& line, std::string_view utf8, std::size_t width, Align align) {
    AppendCell(line, utf8, Utf8Width(utf8), width, align);
}

void AppendCell(std::string& line, std::string_view utf8, std::size_t have, std::size_t width,
                Align align) {
    // A cut cell ignores align: its text is always on the left, padded after.
    if (have > width) {
        line.append(width - AppendCut(line, utf8, width), ' ');
        return;
    }
    if (align == Align::Right)
        line.append(width - have, ' ');
    line += utf8;
    if (align == Align::Left)
        line.append(width - have, ' ');
}

std::string AlignColumns(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align) {
    std::vector<std::size_t> widths(align.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], Utf8Width(row[i]));
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            if (i > 0)
                line.append(ColumnGap, ' ');
            AppendCell(line, row[i], widths[i], align[i]);
        }
        // Also trims a cell's own trailing spaces; if the line is all spaces, npos + 1 wraps to 0
        // and clears it.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}

void FitColumns(std::vector<std::size_t>& widths, const std::vector<std::size_t>& narrowest,
                const std::vector<std::size_t>& order, std::size_t width) {
    // Widths {10, 20, 5} make a line of 35 + 4 = 39. With narrowest {5, 8, 5}, order {1, 0} and
    // width 30, column 1 gives up 9 of its 12 spare and becomes 11, and the line reaches 30.
    std::size_t line = std::accumulate(widths.begin(), widths.end(), std::size_t{0});
    if (!widths.empty())
        line += ColumnGap * (widths.size() - 1);
    for (std::size_t column : order) {
        if (line <= width)
            return;
        // The min keeps a width already below its narrowest from wrapping around; it gives up
        // nothing.
        const std::size_t spare = widths[column] - std::min(widths[column], narrowest[column]);
        const std::size_t take = std::min(spare, line - width);
        widths[column] -= take;
        line -= take;
    }
}
