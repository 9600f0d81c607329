#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

using Palette16 = std::array<QRgb, 16>;

// The classic 16-colour VGA set: every Windows viewer shows these as intended.
const Palette16 &vgaPalette();

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index; // row-major, top row first
    std::vector<bool> transparent;   // true where the source alpha is below half
};

// Nearest palette colour per pixel; transparent pixels get index 0 (black), which is what an
// icon's colour bitmap must hold under a set mask bit.
IndexedImage quantise(const QImage &image, const Palette16 &palette);
