/*
 * Supplies the fixed 16-entry VGA palette and maps an image onto it. For each pixel, top row
 * first, it records the nearest palette index and whether the pixel counts as transparent.
 */
#include "palette16.h"

#include <limits>

const Palette16 &vgaPalette() {
    static const Palette16 palette = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0xAA), qRgb(0x00, 0xAA, 0x00),
        qRgb(0x00, 0xAA, 0xAA), qRgb(0xAA, 0x00, 0x00), qRgb(0xAA, 0x00, 0xAA),
        qRgb(0xAA, 0x55, 0x00), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
        qRgb(0x55, 0x55, 0xFF), qRgb(0x55, 0xFF, 0x55), qRgb(0x55, 0xFF, 0xFF),
        qRgb(0xFF, 0x55, 0x55), qRgb(0xFF, 0x55, 0xFF), qRgb(0xFF, 0xFF, 0x55),
        qRgb(0xFF, 0xFF, 0xFF),
    };
    return palette;
}

IndexedImage quantise(const QImage &image, const Palette16 &palette) {
    // Non-premultiplied ARGB, so colour channels are read at full strength whatever the alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IndexedImage out{argb.width(), argb.height(), {}, {}};
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            // Alpha below 128 skips the search, leaving index 0.
            const bool clear = qAlpha(c) < 128;
            int best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (int i = 0; i < 16 && !clear; ++i) {
                const int dr = qRed(c) - qRed(palette[i]);
                const int dg = qGreen(c) - qGreen(palette[i]);
                const int db = qBlue(c) - qBlue(palette[i]);
                const int distance = dr * dr + dg * dg + db * db;
                // Strict less-than keeps the lower index on a tie: (255, 128, 0) is 9074 away from
                // both entry 6 and entry 12, and gets 6.
                if (distance < bestDistance)
                    best = i, bestDistance = distance;
            }
            out.index.push_back(static_cast<std::uint8_t>(best));
            out.transparent.push_back(clear);
        }
    }
    return out;
}
