#pragma once

#include "palette16.h"

#include <QByteArray>

// The parts a 4-bit BMP and a 4-bit ICO share: the 40-byte BITMAPINFOHEADER, the palette
// and the bottom-up colour rows, two pixels a byte, high nibble first.
int dib4RowBytes(int width);
void putDib4InfoHeader(QByteArray &out, int width, int storedHeight, std::uint32_t imageBytes,
                       std::uint32_t pixelsPerMetre);
void putDib4Palette(QByteArray &out, const Palette16 &palette);
void putDib4Pixels(QByteArray &out, const IndexedImage &image);
