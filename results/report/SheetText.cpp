#include "results/SheetText.h"

#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/Schema.h"

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// In a workbook "_x0041_" stands for the character U+0041, so a name holding that text would
// come back as "A"; its underscore is written as the escape of an underscore, "_x005F_".
void EscapeCharacterCodes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos)
        return;
    std::string out;
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find("_x", at + 1)) {
        if (at + 7 <= text.size() && IsHexDigit(text[at + 2]) && IsHexDigit(text[at + 3]) &&
            IsHexDigit(text[at + 4]) && IsHexDigit(text[at + 5]) && text[at + 6] == '_') {
            out.append(text, from, at - from);
            out += "_x005F_";
            from = at + 1;
        }
    }
    out.append(text, from);
    text = std::move(out);
}

// Only a record or note longer than a cell meets this: its first characters and "…".
void CutToCell(std::string& text) {
    if (Utf8Width(text) <= LongestCell)
        return;
    std::string cut;
    AppendCut(cut, text, LongestCell);
    text = std::move(cut);
}

} // namespace

void AsSheetText(std::string& text) {
    EscapeCharacterCodes(text);
    CutToCell(text);
}

std::string Utf8FileName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = Utf8CharacterLength(name, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(name, i, length);
            i += length;
        }
    }
    return Printable(out);
}
