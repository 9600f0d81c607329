#include "ui/Picture.h"

#include <QPainter>

// The pictures live in a static library's resources, which the linker keeps only when
// something refers to their initialiser.
static void LoadAssets() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)loaded;
}

Picture::Picture(const QString& resource, Scaling scaling, QWidget* parent)
    : QWidget(parent), scaling_(scaling) {
    LoadAssets();
    image_.load(resource);
    setAttribute(Qt::WA_OpaquePaintEvent, !image_.isNull());
}

void Picture::paintEvent(QPaintEvent*) {
    if (image_.isNull())
        return;
    // Scaled once per size, not on every paint.
    if (scaled_.size() != size() * devicePixelRatioF()) {
        const QSize target = size() * devicePixelRatioF();
        scaled_ = QPixmap::fromImage(image_.scaled(
            target, Qt::IgnoreAspectRatio,
            scaling_ == Scaling::Smooth ? Qt::SmoothTransformation : Qt::FastTransformation));
        scaled_.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, scaled_);
}
