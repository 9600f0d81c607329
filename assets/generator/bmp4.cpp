/*
 * Quantises the image to the VGA palette, then writes the 14-byte file header followed by the info
 * header, palette and rows it shares with the icon writer.
 */
#include "bmp4.h"

#include "bytes.h"
#include "dib4.h"

QByteArray encodeBmp4(const QImage &image) {
    const IndexedImage pixels = quantise(image, vgaPalette());
    // 14 + 40 + 64 = 118 bytes, the offset where the pixel rows begin.
    constexpr std::uint32_t headerBytes = 14 + 40 + 16 * 4;
    const auto imageBytes = static_cast<std::uint32_t>(dib4RowBytes(pixels.width) * pixels.height);

    QByteArray out;
    out.append("BM");
    putU32(out, headerBytes + imageBytes);
    putU32(out, 0); // reserved
    putU32(out, headerBytes);
    putDib4InfoHeader(out, pixels.width, pixels.height, imageBytes, 2835); // 72 dpi
    putDib4Palette(out, vgaPalette());
    putDib4Pixels(out, pixels);
    return out;
}
