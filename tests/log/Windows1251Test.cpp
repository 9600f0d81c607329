// The code page both ways against the system's own converter: every byte decoded, every
// code point of the Basic Multilingual Plane encoded.
#include "log/Windows1251.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// What glibc's converter makes of one byte; no value where it has no character for it.
std::optional<std::string> Iconv(unsigned char byte) {
    const iconv_t cd = ::iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

TEST(Windows1251, EveryByteDecodesAsTheSystemConverterDoes) {
    const iconv_t probe = ::iconv_open("UTF-8", "CP1251");
    ASSERT_NE(probe, reinterpret_cast<iconv_t>(-1)) << "the system has no CP1251 converter";
    ::iconv_close(probe);
    const std::string replacement = "\xEF\xBF\xBD";
    int withoutCharacter = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = Iconv(static_cast<unsigned char>(byte));
        if (!expected)
            ++withoutCharacter;
        EXPECT_EQ(Windows1251ToUtf8(std::string(1, static_cast<char>(byte))),
                  expected.value_or(replacement))
            << "byte " << byte;
    }
    // Only 98 lacks a character; everything else must come out as itself.
    EXPECT_EQ(withoutCharacter, 1);
    EXPECT_EQ(Windows1251ToUtf8("\x98"), replacement);
}

TEST(Windows1251, TextDecodesCharacterByCharacter) {
    // "Ёлка №1" with a no-break space: letters, a sign and ASCII side by side.
    EXPECT_EQ(Windows1251ToUtf8("\xA8\xEB\xEA\xE0\xA0\xB9"
                                "1"),
              "Ёлка\u00A0№1");
    EXPECT_EQ(Windows1251ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// What glibc's converter makes of one code point in CP1251; no value where it has no byte.
std::optional<char> IconvByte(iconv_t cd, char32_t codePoint) {
    char in[4];
    for (int i = 0; i < 4; ++i)
        in[i] = static_cast<char>((codePoint >> (8 * i)) & 0xFF);
    char out[4];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        outPtr - out != 1)
        return std::nullopt;
    return out[0];
}

TEST(Windows1251, EveryCodePointEncodesAsTheSystemConverterDoes) {
    const iconv_t cd = ::iconv_open("CP1251", "UTF-32LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the system has no CP1251 converter";
    int encodable = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue; // surrogates are no characters
        const auto expected = IconvByte(cd, c);
        encodable += expected.has_value();
        EXPECT_EQ(Windows1251Byte(c), expected) << "U+" << std::hex << unsigned(c);
    }
    ::iconv_close(cd);
    EXPECT_EQ(encodable, 255) << "every byte but 98 has one character";
    EXPECT_EQ(Windows1251Byte(0x1F600), std::nullopt);
}

} // namespace
