#pragma once

#include <cstddef>
#include <string>

// A Russian noun's three forms after a number: 1 байт, 2 байта, 5 байт.
struct RussianNoun {
    const char* one;  // 1, 21, 101
    const char* few;  // 2 to 4, 22 to 24
    const char* many; // 0, 5 to 20, 25 to 30, 111 to 114
};

inline constexpr RussianNoun ByteNoun{"байт", "байта", "байт"};

// The number and its noun: "21 байт", "22 байта", "11 байт".
std::string CountOf(std::size_t count, const RussianNoun& noun);
