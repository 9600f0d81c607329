/*
 * Turns Windows-1251 bytes into UTF-8 through two 256-entry tables built once on first use. One
 * table holds each byte's own character and the other holds pictures for control bytes. Appending
 * then copies each byte's precomputed bytes instead of encoding them.
 */
#include "results/Decoded.h"

#include "log/Windows1251.h"

#include <array>

namespace {

constexpr char32_t ControlPictures = 0x2400;
constexpr char32_t DeletePicture = 0x2421;

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// Every byte's UTF-8 once, so that a name costs a copy per byte rather than an encoding.
struct Utf8 {
    // length says how many of the three bytes count.
    char bytes[3];
    unsigned char length;
};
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
            shown[b] = !IsControl(byte) ? decoded[b]
                       : byte == 0x7F   ? Encoded(DeletePicture)
                                        : Encoded(ControlPictures + byte);
        }
    }
};

const Encodings& Table() {
    static const Encodings table;
    return table;
}

void Append(std::string& out, std::string_view bytes, const Encoding& as) {
    // Written in place: three bytes at most for each.
    const std::size_t start = out.size();
    // The string first grows to the worst case. Each character then writes all three slots but
    // advances only by its length, and the final resize cuts the unused end: "Aб" grows by 6 and
    // keeps 3.
    out.resize(start + 3 * bytes.size());
    char* to = out.data() + start;
    for (char c : bytes) {
        const Utf8& utf8 = as[static_cast<unsigned char>(c)];
        to[0] = utf8.bytes[0];
        to[1] = utf8.bytes[1];
        to[2] = utf8.bytes[2];
        to += utf8.length;
    }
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
