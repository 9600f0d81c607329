#pragma once

#include <QImage>

// Soft focus for glows and out-of-focus layers; a few box passes approximate a Gaussian
// and stay integer-exact, so the output is identical on every run.
void blurImage(QImage &image, int radius, int passes = 3);
