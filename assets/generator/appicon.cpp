#include "pictures.h"

#include "pixelart.h"

#include <array>
#include <string_view>

// A game pad asking a question: the quiz is about gamers' slang.
QImage drawAppIcon() {
    // One line per row of pixels, so the picture can be read in the source.
    // clang-format off
    static constexpr std::array<std::string_view, 32> rows = {
        "............kkkkkkkkkkkkkkkk....",
        "..........kkwwwwwwbbbbwwwwwwkk..",
        ".........kwwwwwwwbbbbbbwwwwwwwk.",
        ".........kwwwwwwbbbwwbbbwwwwwwk.",
        ".........kwwwwwwbbwwwwbbwwwwwwk.",
        ".........kwwwwwwwwwwwbbbwwwwwwk.",
        ".........kwwwwwwwwwwbbbwwwwwwwk.",
        ".........kwwwwwwwwwbbbwwwwwwwwk.",
        ".........kwwwwwwwwwbbwwwwwwwwwk.",
        ".........kwwwwwwwwwbbwwwwwwwwwk.",
        ".........kwwwwwwwwwwwwwwwwwwwwk.",
        ".........kwwwwwwwwwbbwwwwwwwwwk.",
        "..........kkwwwwwwwbbwwwwwwwkk..",
        "............kwwwkkkkkkkkkkkk....",
        "...........kwwk.................",
        "..........kwk...................",
        ".........kk.....................",
        "......kkkkkkkkkkkkkkkkkkkk......",
        "....kwwwwwwwwwwwwwwwwwwwwwwk....",
        "...kwsssssssssssssssssssssswk...",
        "..kssssksssssssssssssssyyssssk..",
        "..kssssksssssssssssssssssssssk..",
        ".kssskkdkksssssssssssBBssRRsssk.",
        ".kssssskssssddssssddssssssssssk.",
        ".ksssssksssssssssssssssGGsssssk.",
        ".kddddddddddddddddddddddddddddk.",
        ".kddddddddkkkkkkkkkkkkddddddddk.",
        ".kdddddddk............kdddddddk.",
        ".kddddddk..............kddddddk.",
        "..kddddk................kddddk..",
        "...kkkk..................kkkk...",
        "................................",
    };
    // clang-format on
    return pixelArt(rows);
}
