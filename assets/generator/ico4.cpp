/*
 * Builds a one-image icon file: a 6-byte directory header and one 16-byte entry, then the bitmap
 * that entry points to. The bitmap is the shared 4-bit info header, palette and colour rows,
 * followed by a 1-bit mask made from the quantiser's transparency flags.
 */
#include "ico4.h"

#include "bytes.h"
#include "dib4.h"

namespace {

void putMask(QByteArray &out, const IndexedImage &pixels) {
    // One bit per pixel, each row padded to a multiple of 4 bytes, written bottom row first like
    // the colour rows.
    const int rowBytes = ((pixels.width + 31) / 32) * 4;
    for (int y = pixels.height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.transparent[y * pixels.width + x])
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
}

} // namespace

QByteArray encodeIco4(const QImage &image) {
    const IndexedImage pixels = quantise(image, vgaPalette());
    const int maskBytes = ((pixels.width + 31) / 32) * 4 * pixels.height;
    const auto imageBytes =
        static_cast<std::uint32_t>(dib4RowBytes(pixels.width) * pixels.height + maskBytes);
    constexpr std::uint32_t dirBytes = 6 + 16;

    QByteArray out;
    putU16(out, 0); // reserved
    putU16(out, 1); // type: icon
    putU16(out, 1); // one image
    out.append(static_cast<char>(pixels.width));
    out.append(static_cast<char>(pixels.height));
    out.append(static_cast<char>(16)); // colours in palette
    out.append('\0');
    putU16(out, 1); // planes
    putU16(out, 4); // bits per pixel
    // For 32 × 32 this is 40 + 64 + 512 + 128 = 744 bytes.
    putU32(out, 40 + 16 * 4 + imageBytes);
    // The bitmap starts right after the directory, at byte 22.
    putU32(out, dirBytes);

    // An icon's bitmap header counts the colour rows and the mask rows together.
    putDib4InfoHeader(out, pixels.width, 2 * pixels.height, imageBytes, 0);
    putDib4Palette(out, vgaPalette());
    putDib4Pixels(out, pixels);
    putMask(out, pixels);
    return out;
}
