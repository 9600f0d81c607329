#include "ui/look/WindowIcon.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>

namespace {
#include "WindowIconPixels.inc"
} // namespace

QIcon WindowIcon() {
    static_assert(sizeof(WindowIconPixels) ==
                  sizeof(std::uint32_t) * WindowIconSize * WindowIconSize);
    // The pixels are constant and live as long as the program, so the image need not copy them.
    const QImage image(reinterpret_cast<const uchar*>(WindowIconPixels), WindowIconSize,
                       WindowIconSize, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}
