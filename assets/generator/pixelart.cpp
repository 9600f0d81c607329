#include "pixelart.h"

#include "palette16.h"

#include <stdexcept>
#include <string>

namespace {

// Letters follow the VGA order: black, blue, green, cyan, red, magenta, brown, silver,
// dark grey, then the bright versions of blue to white.
constexpr std::string_view Letters = "kbgcrmnsdBGCRMyw";

} // namespace

QImage pixelArt(std::span<const std::string_view> rows) {
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const std::string_view row = rows[y];
        if (static_cast<int>(row.size()) != width)
            throw std::invalid_argument("pixel art row " + std::to_string(y) + " is ragged");
        for (int x = 0; x < width; ++x) {
            if (row[x] == '.') {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            const auto colour = Letters.find(row[x]);
            if (colour == std::string_view::npos)
                throw std::invalid_argument(std::string("unknown pixel letter ") + row[x]);
            image.setPixel(x, y, vgaPalette()[colour]);
        }
    }
    return image;
}
