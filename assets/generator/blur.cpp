/*
 * Blurs an image in place with repeated separable box filters. Each pass averages every row
 * through a sliding window, then every column, and reuses one scratch buffer. Working in
 * premultiplied ARGB lets alpha and colour be averaged with the same integer sums.
 */
#include "blur.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One sliding-window pass along a line of `count` pixels spaced `stride` apart.
void blurLine(QRgb *line, int count, int stride, int radius, std::vector<QRgb> &scratch) {
    // Reads come from this copy, because the line itself is overwritten as the window moves.
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = line[i * stride];
    const int window = 2 * radius + 1;
    // Clamping repeats the edge pixel: with radius 2, the first window reads pixel 0 three times.
    auto at = [&](int i) { return scratch[std::clamp(i, 0, count - 1)]; };
    std::array<int, 4> sum{};
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        line[i * stride] =
            qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        // Adding the pixel entering on the right and dropping the one leaving on the left turns
        // the sum into the next pixel's window.
        const QRgb in = at(i + radius + 1);
        const QRgb out = at(i - radius);
        sum[0] += qAlpha(in) - qAlpha(out);
        sum[1] += qRed(in) - qRed(out);
        sum[2] += qGreen(in) - qGreen(out);
        sum[3] += qBlue(in) - qBlue(out);
    }
}

} // namespace

void blurImage(QImage &image, int radius, int passes) {
    // A zero or negative radius returns at once, so even the format is left as it was.
    if (radius <= 0)
        return;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const int width = image.width();
    const int height = image.height();
    // The row length in pixels, used as the step between vertically adjacent pixels.
    const int stride = static_cast<int>(image.bytesPerLine() / sizeof(QRgb));
    std::vector<QRgb> scratch;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y)
            blurLine(bits + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            blurLine(bits + x, height, stride, radius, scratch);
    }
}
