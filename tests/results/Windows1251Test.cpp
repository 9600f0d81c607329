// The decoding table against the system's own converter, byte by byte.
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

} // namespace
