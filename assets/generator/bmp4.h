#pragma once

#include <QByteArray>
#include <QImage>

// A 16-colour, 4 bits-per-pixel, uncompressed Windows BMP in the VGA palette. Qt's own BMP
// writer only produces 24 and 32-bit files, so the bytes are laid out here.
QByteArray encodeBmp4(const QImage &image);
