#include "ui/controls/Picture.h"

#include "ui/reader/Accessible.h"

#include <QImageReader>
#include <QPainter>

// The pictures live in a static library's resources, which the linker keeps only when
// something refers to their initialiser.
void LoadAssets() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    (void)loaded;
}

Picture::Picture(const QString& resource, Scaling scaling, QWidget* parent)
    : QWidget(parent), resource_(resource), scaling_(scaling) {
    LoadAssets();
    ReadAs(*this, QAccessible::Graphic);
}

QPixmap Picture::Render(QSize target) const {
    QImageReader reader(resource_);
    QImage image;
    if (scaling_ == Scaling::Smooth) {
        // The JPEG decoder scales while it decodes: much less work than the full picture.
        reader.setScaledSize(target);
        reader.setQuality(100);
        image = reader.read();
    } else {
        image = reader.read().scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return QPixmap::fromImage(image);
}

void Picture::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QSize target = size() * ratio;
    if (scaled_.size() != target) {
        scaled_ = Render(target);
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, scaled_);
}
