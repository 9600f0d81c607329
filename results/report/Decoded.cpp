/*
 * Turns Windows-1251 bytes into UTF-8 through two 256-entry tables built on first use: one plain
 * decoding, and one where control bytes become their pictures. Append copies each byte's four-byte
 * entry as one word and then advances by the entry's real length. Utf8CharacterLength checks one
 * UTF-8 character. ReadsAsUtf8Text uses it to accept bytes only as valid UTF-8 whose non-ASCII
 * characters are all Cyrillic. AppendUtf8Text then copies such text, with pictures if asked.
 */
#include "results/Decoded.h"

#include "log/Windows1251.h"

#include <array>
#include <cstring>

namespace {

constexpr char32_t ControlPictures = 0x2400;
constexpr char32_t DeletePicture = 0x2421;

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The Unicode Cyrillic and Cyrillic Supplement blocks.
constexpr char32_t CyrillicFirst = 0x0400, CyrillicLast = 0x052F;

// The code point of a valid UTF-8 character of this length.
char32_t CodePoint(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead;
    // 0x7F >> size leaves the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. "Я"
    // is D0 AF, giving 0x10 << 6 | 0x2F = 0x42F.
    char32_t point = lead & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i)
        point = (point << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return point;
}

// Every byte's UTF-8 once, so that a name costs a copy per byte rather than an encoding. Four
// bytes in all, so that one is copied as one word.
struct Utf8 {
    // Unused bytes are zero, and length fills the fourth byte. A whole-entry copy writes that byte
    // just past the character, where the next character or the final resize removes it.
    char bytes[3];
    unsigned char length;
};
static_assert(sizeof(Utf8) == 4);
using Encoding = std::array<Utf8, 256>;

Utf8 Encoded(char32_t c) {
    std::string text;
    AppendUtf8(text, c);
    Utf8 utf8{};
    utf8.length = static_cast<unsigned char>(text.size());
    text.copy(utf8.bytes, text.size());
    return utf8;
}

struct Encodings {
    Encoding decoded, shown;
    Encodings() {
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            decoded[b] = Encoded(Windows1251CodePoint(byte));
            // The two tables differ only at control bytes.
            shown[b] = IsControl(byte) ? Encoded(ControlPicture(byte)) : decoded[b];
        }
    }
};

const Encodings& Table() {
    // A function-local static: built on the first call, and initialized once even when first
    // reached from several threads.
    static const Encodings table;
    return table;
}

void Append(std::string& out, std::string_view bytes, const Encoding& as) {
    // Written in place: three bytes at most for each, and one more, as the last character is
    // copied as a whole word too.
    const std::size_t start = out.size();
    // The last character starts at most at 3(n - 1) and writes four bytes, up to offset 3n; the
    // extra byte holds that. Ten input bytes reserve 31.
    out.resize(start + 3 * bytes.size() + 1);
    char* to = out.data() + start;
    for (char c : bytes) {
        const Utf8& utf8 = as[static_cast<unsigned char>(c)];
        std::memcpy(to, &utf8, sizeof utf8);
        to += utf8.length;
    }
    // Shrinks to the bytes actually written, dropping the stray length byte.
    out.resize(static_cast<std::size_t>(to - out.data()));
}

} // namespace

void AppendDecoded(std::string& out, std::string_view bytes) {
    Append(out, bytes, Table().decoded);
}

void AppendShown(std::string& out, std::string_view bytes) {
    Append(out, bytes, Table().shown);
}

std::string Shown(std::string_view bytes) {
    std::string out;
    AppendShown(out, bytes);
    return out;
}

char32_t ControlPicture(unsigned char byte) {
    return byte == 0x7F ? DeletePicture : byte < 0x20 ? ControlPictures + byte : byte;
}

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    // Lead bytes C0 and C1 could only start overlong forms, and F5 upward would pass U+10FFFF, so
    // both give 0.
    const std::size_t length = lead < 0x80                           ? 1
                               : (lead >> 5) == 0x6 && lead >= 0xC2  ? 2
                               : (lead >> 4) == 0xE                  ? 3
                               : (lead >> 3) == 0x1E && lead <= 0xF4 ? 4
                                                                     : 0;
    // A character cut off by the text's end is invalid.
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    // The shortest form only, and no surrogate or point past U+10FFFF.
    const char32_t point = CodePoint(text.substr(at, length));
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // least is the smallest code point each length may carry: E0 80 80 decodes to 0, below 0x800,
    // and is refused as overlong.
    if (point < least[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
        return 0;
    return length;
}

// Text of ASCII alone gives false: at least one Cyrillic character is needed.
bool ReadsAsUtf8Text(std::string_view bytes) {
    bool cyrillic = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8CharacterLength(bytes, at);
        if (length == 0)
            return false;
        if (length > 1) {
            const char32_t point = CodePoint(bytes.substr(at, length));
            if (point < CyrillicFirst || point > CyrillicLast)
                return false;
            cyrillic = true;
        }
        at += length;
    }
    return cyrillic;
}

void AppendUtf8Text(std::string& out, std::string_view utf8, bool pictures) {
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // With pictures off the bytes are copied as they are, control bytes included.
        if (pictures && IsControl(byte))
            AppendUtf8(out, ControlPicture(byte));
        else
            out += c;
    }
}
