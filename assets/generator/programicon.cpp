#include "pictures.h"

#include "pixelart.h"

#include <array>
#include <string_view>

// A torch held up before a domed hall at night, on cyan ground. Drawn pixel by pixel: at
// 32 x 32 every pixel counts, and it is shown stretched, so shapes are kept blocky and bold.
QImage drawProgramIcon() {
    // One line per row of pixels, so the picture can be read in the source.
    // clang-format off
    static constexpr std::array<std::string_view, 32> rows = {
        "bbbbbbbbbbbbbbbbbbbbbbbbrbbbbbbb",
        "bbbbbbbbbsbbyybbbwbbbbbrrbRbbbbb",
        "bbwbbbbbbbbbssbbbbbbbbbrRrbbbbbb",
        "bbbbbbbbbbbdssdbbbbbbbrRRrbbbbwb",
        "bbbbbbbbbbbwsssbbbbbbbrRyRrbbbbb",
        "bbbbbbsbbbdswwsdbbbRbrRyyRrbbbbb",
        "bbbbbbbbdswwssssddbbRrRyyyRrbbbb",
        "bbbbbbbdswssdssssddbrRywwyRrbbbb",
        "bbbbbbdswsssdsssssddrRywwyRrsbbb",
        "bbbsbbdswsssdsssssddrRywwyRrbbbb",
        "bbbbbdswssssdssssssddrRyyRrbbbbb",
        "bbbbbdswssssdssssssddddddddbbbbb",
        "bbbbbdssssssdssssssddssssssbbbbb",
        "bbbwwwwwwwwwwwwwwwwwwkddddkbbbbb",
        "bbbsssssssssssssssssssknnkbbbbbb",
        "bbbdddddddddddddddddddkynkbbbbbb",
        "bbbkwskkwskkwskkwskkwsknnkbbbbbb",
        "bbbkwskkwskkwskkwskkwsknnkbbbbbb",
        "bbbkwskkwskkwskkwskkwskynkbbbbbb",
        "bbbkwskkwskkwskkwskkwsknnkbbbbbb",
        "bbbkwskkwskkwskkwskkwsknnkbbbbbb",
        "bbbkwskkwskkwskkwskkwskkynkbbbbb",
        "bbbkwskkwskkwskkwskkwskknnkbbbbb",
        "bbbwwwwwwwwwwwwwwwwwwwwknnkbbbbb",
        "bbssssssssssssssssssssskynkbbbbb",
        "bddddddddddddddddddddddknnkbbbbb",
        "cccccccccccccccccccccccknnkccccc",
        "ccCCcccccccccccccCCccccckynkcccc",
        "ccccccccccccccccccccccccknnkCccc",
        "cccccccccCCCccccccccccccknnkcccc",
        "cccccccccccccccccccccCCckynkcccc",
        "cccccCCcccccccccccccccccknnkcccc",
    };
    // clang-format on
    return pixelArt(rows);
}
