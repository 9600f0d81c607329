/*
 * Writes the pieces of an uncompressed 4-bit device-independent bitmap; callers emit the info
 * header, then the palette, then the rows, in that order.
 */
#include "dib4.h"

#include "bytes.h"

// Rows are padded to whole 32-bit words: width 32 needs 16 bytes, and width 3 needs only 12 bits
// yet still takes 4 bytes.
int dib4RowBytes(int width) { return ((width * 4 + 31) / 32) * 4; }

void putDib4InfoHeader(QByteArray &out, int width, int storedHeight, std::uint32_t imageBytes,
                       std::uint32_t pixelsPerMetre) {
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(width));
    // Passed in separately because an icon stores twice the real height here.
    putU32(out, static_cast<std::uint32_t>(storedHeight)); // positive: rows run bottom-up
    putU16(out, 1);                                        // planes
    putU16(out, 4);                                        // bits per pixel
    putU32(out, 0);                                        // BI_RGB, uncompressed
    putU32(out, imageBytes);
    putU32(out, pixelsPerMetre);
    putU32(out, pixelsPerMetre);
    putU32(out, 16); // colours used
    putU32(out, 16); // colours important
}

void putDib4Palette(QByteArray &out, const Palette16 &palette) {
    // Each entry is blue, green, red, then a zero byte.
    for (QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
}

void putDib4Pixels(QByteArray &out, const IndexedImage &image) {
    const int rowBytes = dib4RowBytes(image.width);
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x) {
            const int nibble = image.index[y * image.width + x] & 0x0F;
            // Even x fills the high nibble, so x = 5 lands in the low nibble of byte 2. The zeroed
            // row leaves the padding and a lone trailing nibble at zero.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
        }
        out.append(row);
    }
}
