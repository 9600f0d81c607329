/*
 * Paints an underwater picture onto a caller-supplied QImage in layers: paintWater lays the depth
 * gradient, the surface glow and the blurred light rays; paintParticles adds soft discs and sharp
 * flecks; paintVignette darkens the edges; addGrain perturbs every pixel. The functions draw on
 * top of what is already there, so the caller decides the order. The two functions that take an
 * Rng draw from it in a fixed sequence, so the same seed and the same call order give the same
 * pixels.
 */
#include "water.h"

#include "blur.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Returns a blank layer the size of the given image, in premultiplied ARGB so it can be blurred
// and composited. Its format does not depend on the source image's format.
QImage transparentLayer(const QImage &like) {
    QImage layer(like.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Draws the wedges on a separate layer so that only the rays are blurred, then merges them onto
// the canvas.
void paintRays(QImage &canvas) {
    QImage rays = transparentLayer(canvas);
    {
        // This painter lives only inside the block, so its drawing is finished before blurImage
        // reads the layer and before a second painter is opened.
        QPainter p(&rays);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Rays fan out from a sun just above the frame, a little right of centre.
        const QPointF sun(canvas.width() * 0.58, -260.0);
        // The wedge length grows with the canvas, so the picture scales with its size.
        const double reach = canvas.height() * 1.6;
        struct Ray {
            double angle, halfWidth;
            int alpha;
        };
        // Each ray is an angle in radians from straight down (positive leans right), a half-width
        // in radians and a peak alpha.
        const Ray table[] = {
            {-0.50, 0.020, 34}, {-0.36, 0.030, 46}, {-0.24, 0.016, 30}, {-0.13, 0.036, 52},
            {-0.02, 0.022, 40}, {0.09, 0.040, 50},  {0.21, 0.018, 32},  {0.33, 0.030, 44},
            {0.46, 0.024, 30},  {0.58, 0.014, 22},
        };
        for (const Ray &ray : table) {
            QPainterPath wedge;
            wedge.moveTo(sun);
            // Direction (sin a, cos a) points down at a = 0. For {0.09, 0.040} the edges lie at
            // 0.05 and 0.13 rad, so the wedge is 0.08 rad wide.
            for (double a : {ray.angle - ray.halfWidth, ray.angle + ray.halfWidth})
                wedge.lineTo(sun + reach * QPointF(std::sin(a), std::cos(a)));
            wedge.closeSubpath();
            // The fade runs from the top of the canvas, not from the sun. Gradients pad beyond
            // their last stop, so every ray is fully transparent below 0.9 of the height.
            QLinearGradient fade(0, 0, 0, canvas.height() * 0.9);
            fade.setColorAt(0.0, QColor(200, 235, 255, ray.alpha));
            fade.setColorAt(0.45, QColor(160, 215, 255, ray.alpha / 2));
            fade.setColorAt(1.0, QColor(120, 190, 255, 0));
            p.setBrush(fade);
            p.drawPath(wedge);
        }
    }
    blurImage(rays, 9);
    QPainter p(&canvas);
    // Screen can only lighten, so the rays brighten the water without darkening anything under
    // their transparent parts.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, rays);
}

} // namespace

void paintWater(QImage &canvas) {
    // The fills below cover the whole rect, so whatever was on the canvas before is replaced by
    // opaque water.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = canvas.height();
    QLinearGradient depth(0, 0, 0, h);
    depth.setColorAt(0.00, QColor(38, 126, 196));
    depth.setColorAt(0.22, QColor(16, 82, 156));
    depth.setColorAt(0.55, QColor(6, 42, 104));
    depth.setColorAt(0.80, QColor(3, 22, 66));
    depth.setColorAt(1.00, QColor(1, 9, 34));
    p.fillRect(canvas.rect(), depth);

    // Glow where the sunlight enters through the surface.
    QRadialGradient surface(QPointF(canvas.width() * 0.58, -120), h * 0.85);
    surface.setColorAt(0.0, QColor(150, 215, 255, 150));
    surface.setColorAt(0.5, QColor(90, 170, 240, 55));
    surface.setColorAt(1.0, QColor(40, 120, 220, 0));
    p.fillRect(canvas.rect(), surface);
    // A QImage can be painted by only one active painter at a time, and paintRays opens its own
    // painter on the canvas.
    p.end();

    paintRays(canvas);
}

// The Rng is read 88 times for the discs, then four times per fleck, so changing the disc count or
// the order of these reads changes every later value, including any grain drawn afterwards from
// the same generator.
void paintParticles(QImage &canvas, Rng &rng, int count) {
    const double w = canvas.width();
    const double h = canvas.height();

    // Out-of-focus discs first, so the sharp flecks sit on top of them.
    QImage bokeh = transparentLayer(canvas);
    {
        QPainter p(&bokeh);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Disc alpha falls with depth: the factor is 1.1 at the top and 0.1 at the bottom. A draw
        // of 30 at half height gives 30 × 0.6 = 18.
        for (int i = 0; i < 22; ++i) {
            const double x = rng.uniform(0, w); // own statement: C++ leaves argument order open
            const QPointF c(x, rng.uniform(0, h));
            const double r = rng.uniform(5, 16);
            const int alpha = static_cast<int>(rng.uniform(14, 34) * (1.1 - c.y() / h));
            p.setBrush(QColor(170, 215, 255, alpha));
            p.drawEllipse(c, r, r);
        }
    }
    blurImage(bokeh, 3);

    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, bokeh);
    // The flecks are drawn with normal blending over the screened discs.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(0, w); // own statement: C++ leaves argument order open
        const QPointF c(x, rng.uniform(0, h));
        // Mostly tiny, now and then a bigger flake.
        const double r = 0.6 + 1.8 * std::pow(rng.uniform(), 3.0);
        const double light = 1.15 - 0.8 * c.y() / h;
        const int alpha = std::clamp(static_cast<int>(rng.uniform(60, 170) * light), 0, 255);
        // The gradient and the disc share the radius r × 1.6, so each fleck fades to zero exactly
        // at its edge.
        QRadialGradient fleck(c, r * 1.6);
        fleck.setColorAt(0.0, QColor(220, 240, 255, alpha));
        fleck.setColorAt(1.0, QColor(190, 225, 255, 0));
        p.setBrush(fleck);
        p.drawEllipse(c, r * 1.6, r * 1.6);
    }
}

// Nothing is shaded within 55% of the radius, and alpha 120 is reached at the radius and padded
// beyond it. On a 1000-pixel-wide canvas the shading starts 412 px from the centre and is at full
// strength from 750 px.
void paintVignette(QImage &canvas) {
    QPainter p(&canvas);
    const QPointF centre(canvas.width() / 2.0, canvas.height() * 0.45);
    QRadialGradient shade(centre, canvas.width() * 0.75);
    shade.setColorAt(0.55, QColor(0, 0, 10, 0));
    shade.setColorAt(1.0, QColor(0, 0, 10, 120));
    p.fillRect(canvas.rect(), shade);
}

// Each pixel is read as a 32-bit QRgb, so the image must be in a 32-bit format. With amplitude 3,
// each pixel gets one offset from −3 to 3, which is added to all three channels, so the noise is
// grey rather than coloured.
void addGrain(QImage &photo, Rng &rng, int amplitude) {
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int n = static_cast<int>(rng.next() % (2 * amplitude + 1)) - amplitude;
            const QRgb c = line[x];
            // qRgb writes alpha 255, so every pixel leaves this loop opaque.
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
}
