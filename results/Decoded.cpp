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
struct Encodings {
    std::array<std::string, 256> decoded, shown;
    Encodings() {
        for (unsigned b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            AppendUtf8(decoded[b], Windows1251CodePoint(byte));
            if (IsControl(byte))
                AppendUtf8(shown[b], byte == 0x7F ? DeletePicture : ControlPictures + byte);
            else
                shown[b] = decoded[b];
        }
    }
};

const Encodings& Table() {
    static const Encodings table;
    return table;
}

void Append(std::string& out, std::string_view bytes, const std::array<std::string, 256>& as) {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !IsControl(byte))
            out += c;
        else
            out += as[byte];
    }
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
