#pragma once

#include <QImage>

#include <span>
#include <string_view>

// Hand-placed pixels: one letter per pixel, each naming a VGA colour (see pixelart.cpp);
// '.' is transparent. Throws std::invalid_argument on a ragged row or an unknown letter.
QImage pixelArt(std::span<const std::string_view> rows);
