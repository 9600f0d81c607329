/*
 * Paints a photograph-like jellyfish scene from one seeded random stream. Water and particles go
 * down first. The animal is then built on its own transparent layer from slightly blurred back
 * tentacles, the oral arms, a softened bell with its lappets and the front tentacles, all placed
 * on the shared Bell surface. A heavily blurred copy is screen-blended twice as a glow, the sharp
 * animal is drawn over it with a slight rotation, and more particles, a vignette and grain finish
 * the scene. Every random value comes from the same Rng in a fixed order, so adding or moving any
 * draw changes the whole picture.
 */
#include "pictures.h"

#include "blur.h"
#include "rng.h"
#include "water.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr double Pi = std::numbers::pi;

// The bell is a dome seen slightly from above: theta runs from the apex (0) to the rim
// (pi/2), phi around the axis with 0 facing the viewer. Every stripe, lappet and tentacle
// root is placed on this one surface so the foreshortening stays consistent.
struct Bell {
    double cx = 512;
    double apexY = 70;
    double height = 232;
    double radius = 264;
    double tilt = 36;

    // Raising sin(theta) to 0.8 widens the dome faster than a sphere near the apex. Tilt lowers
    // the front (phi = 0) and raises the back. With the defaults, the front rim point is (512,
    // 338), the back one is (512, 266) and the side one at phi = -pi/2 is (248, 302).
    QPointF at(double theta, double phi) const {
        const double spread = std::pow(std::sin(theta), 0.8);
        return {cx + radius * spread * std::sin(phi),
                apexY + height * (1 - std::cos(theta)) + tilt * std::sin(theta) * std::cos(phi)};
    }
    QPointF rim(double phi) const { return at(Pi / 2, phi); }

    // Traces the silhouette: from the left rim up the phi = -pi/2 meridian to the apex, down the
    // phi = pi/2 meridian, then back along the front half of the rim through phi = 0, with 90
    // steps per quarter.
    QPainterPath outline() const {
        QPainterPath path(rim(-Pi / 2));
        constexpr int steps = 90;
        for (int i = steps - 1; i >= 0; --i)
            path.lineTo(at(Pi / 2 * i / steps, -Pi / 2));
        for (int i = 1; i <= steps; ++i)
            path.lineTo(at(Pi / 2 * i / steps, Pi / 2));
        for (int i = 1; i < 2 * steps; ++i)
            path.lineTo(rim(Pi / 2 - Pi * i / (2 * steps)));
        path.closeSubpath();
        return path;
    }
};

// Premultiplied and fully transparent, so layers can be blurred and drawn over one another.
QImage transparentLayer() {
    QImage layer(Width, Height, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Takes the direction from the previous to the next point, one-sided at the ends, and turns it a
// quarter: a spine running straight down gives (-1, 0). Coincident neighbours fall back to (1, 0)
// rather than dividing by zero.
QPointF unitNormal(const std::vector<QPointF> &spine, size_t i) {
    const QPointF d = spine[std::min(i + 1, spine.size() - 1)] - spine[i == 0 ? 0 : i - 1];
    const double len = std::hypot(d.x(), d.y());
    return len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF(1, 0);
}

// A filled band around `spine`, reaching `left[i]` and `right[i]` to either side.
QPainterPath ribbon(const std::vector<QPointF> &spine, const std::vector<double> &left,
                    const std::vector<double> &right) {
    // Goes out along one side, then back along the other in reverse, so the polygon does not cross
    // itself. The spine must not be empty, and left and right need at least as many entries as it
    // has.
    QPainterPath path(spine[0] + unitNormal(spine, 0) * left[0]);
    for (size_t i = 1; i < spine.size(); ++i)
        path.lineTo(spine[i] + unitNormal(spine, i) * left[i]);
    for (size_t i = spine.size(); i-- > 0;)
        path.lineTo(spine[i] - unitNormal(spine, i) * right[i]);
    path.closeSubpath();
    return path;
}

QPainterPath polyline(const std::vector<QPointF> &points) {
    QPainterPath path(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    return path;
}

// A strand hanging from `root`, swaying more the further it trails.
struct Strand {
    QPointF root;
    // length is the vertical drop, sway the side-to-side amplitude, waves the number of sine
    // periods along the strand, and drift a sideways offset that grows toward the tip.
    double length, sway, waves, phase, drift;

    std::vector<QPointF> spine(int samples) const {
        std::vector<QPointF> points;
        for (int i = 0; i < samples; ++i) {
            // samples must be at least 2, or this divides by zero.
            const double s = static_cast<double>(i) / (samples - 1);
            // Subtracting sin(phase) makes the wave zero at s = 0, so every strand starts exactly
            // at its root.
            const double wave = std::sin(2 * Pi * waves * s + phase) - std::sin(phase);
            // At s = 1 the tip sits drift + sway × (sin(2π·waves + phase) − sin(phase)) to the
            // side and length below the root.
            points.emplace_back(root.x() + drift * std::pow(s, 1.6) +
                                    sway * std::pow(s, 0.9) * wave,
                                root.y() + length * s);
        }
        return points;
    }
};

void paintTentacle(QPainter &p, const Strand &strand, double rootWidth, QColor rootColour,
                   QColor tipColour) {
    constexpr int samples = 220;
    const std::vector<QPointF> spine = strand.spine(samples);
    std::vector<double> half;
    for (int i = 0; i < samples; ++i) {
        const double s = static_cast<double>(i) / (samples - 1);
        // Half-width tapers from 0.5 × (rootWidth + 0.7) at the root to 0.35 at the tip, so the
        // tip never vanishes; rootWidth 4 gives 2.35 at the root.
        half.push_back(0.5 * (rootWidth * std::pow(1 - s, 0.75) + 0.7));
    }
    QLinearGradient fade(spine.front(), spine.back());
    fade.setColorAt(0.0, rootColour);
    fade.setColorAt(1.0, tipColour);
    p.fillPath(ribbon(spine, half, half), fade);

    // A thin sheen down one side reads as a wet, round filament rather than a flat band.
    std::vector<QPointF> sheen;
    // The sheen covers the first 165 of the 220 points and fades out at the last of them.
    for (int i = 0; i < samples * 3 / 4; ++i)
        sheen.push_back(spine[i] + unitNormal(spine, i) * half[i] * 0.45);
    QLinearGradient shine(spine.front(), spine[samples * 3 / 4 - 1]);
    shine.setColorAt(0.0, QColor(255, 200, 150, 110));
    shine.setColorAt(1.0, QColor(255, 200, 150, 0));
    p.strokePath(polyline(sheen), QPen(QBrush(shine), 0.9));
}

// Oral arms are wide ruffled ribbons that twist as they hang, so they narrow and widen.
void paintOralArm(QPainter &p, const Strand &strand, double width, double twist,
                  double twistPhase) {
    constexpr int samples = 420;
    const std::vector<QPointF> spine = strand.spine(samples);
    std::vector<double> left, right, half;
    for (int i = 0; i < samples; ++i) {
        const double s = static_cast<double>(i) / (samples - 1);
        // turn swings between 0.3 and 1 as the arm twists, narrowing it to 30% where it turns
        // edge-on.
        const double turn = 0.3 + 0.7 * std::abs(std::cos(twist * s + twistPhase));
        const double h = 0.5 * width * std::pow(1 - s, 0.6) * turn + 0.6;
        // Ruffle depth falls from 3.8 at the root to 1.2 at the tip.
        const double frill = 1.2 + 2.6 * (1 - s);
        half.push_back(h);
        // The two sides use different frequencies, so the ruffles do not mirror each other. At s =
        // 0 with twistPhase 0 and width 42, half is 21.6 and left is 23.5.
        left.push_back(h + frill * (0.5 + 0.5 * std::sin(95 * s + twistPhase)));
        right.push_back(h + frill * (0.5 + 0.5 * std::sin(83 * s + 1.7 + twistPhase)));
    }
    QLinearGradient body(spine.front(), spine.back());
    body.setColorAt(0.0, QColor(255, 214, 170, 200));
    body.setColorAt(0.35, QColor(255, 172, 110, 170));
    body.setColorAt(1.0, QColor(235, 120, 70, 25));
    p.fillPath(ribbon(spine, left, right), body);

    // Folds inside the ribbon and bright ruffled edges.
    QLinearGradient lines(spine.front(), spine.back());
    lines.setColorAt(0.0, QColor(255, 236, 210, 150));
    lines.setColorAt(1.0, QColor(255, 220, 190, 0));
    // Negative fractions lie on the opposite side of the spine from left.
    for (double side : {-0.45, 0.1, 0.55}) {
        std::vector<QPointF> fold;
        for (int i = 0; i < samples; ++i)
            fold.push_back(spine[i] + unitNormal(spine, i) * half[i] * side);
        p.strokePath(polyline(fold), QPen(QBrush(lines), 1.1));
    }
    for (int edge : {1, -1}) {
        std::vector<QPointF> rim;
        for (int i = 0; i < samples; ++i)
            rim.push_back(spine[i] + unitNormal(spine, i) * (edge > 0 ? left[i] : -right[i]));
        p.strokePath(polyline(rim), QPen(QBrush(lines), 1.4));
    }
}

void paintBellBody(QPainter &p, const Bell &bell, Rng &rng) {
    const QPainterPath outline = bell.outline();
    // Centred up and to the left of the bell's middle, with a radius a little beyond the bell, so
    // the body darkens toward the lower right.
    QRadialGradient body(QPointF(bell.cx - 0.22 * bell.radius, bell.apexY + 0.38 * bell.height),
                         1.12 * bell.radius);
    body.setColorAt(0.00, QColor(255, 204, 120, 238));
    body.setColorAt(0.40, QColor(255, 142, 48, 228));
    body.setColorAt(0.78, QColor(232, 92, 22, 214));
    body.setColorAt(1.00, QColor(190, 58, 14, 205));
    p.fillPath(outline, body);

    p.save();
    // Everything until the matching restore is clipped to the bell, so wide strokes and
    // whole-canvas fills stay inside it.
    p.setClipPath(outline);

    // The underside of the bell shows through as a darker band just above the front rim.
    QPainterPath frontRim(bell.rim(-Pi / 2));
    for (int i = 1; i <= 90; ++i)
        frontRim.lineTo(bell.rim(-Pi / 2 + Pi * i / 90.0));
    p.save();
    // Lifts the band 14 pixels so it sits above the rim rather than on it.
    p.translate(0, -14);
    p.strokePath(frontRim, QPen(QColor(150, 40, 12, 40), 30, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(frontRim, QPen(QColor(140, 34, 10, 50), 12, Qt::SolidLine, Qt::RoundCap));
    p.restore();

    // The stomach and the roots of the oral arms glow through the middle of the bell.
    QRadialGradient core(bell.at(1.1, 0), bell.radius * 0.45);
    core.setColorAt(0.0, QColor(255, 226, 160, 120));
    core.setColorAt(1.0, QColor(255, 200, 120, 0));
    // The fill covers the whole canvas, but the clip confines it to the bell.
    p.fillRect(QRectF(0, 0, Width, Height), core);

    // Sixteen wedge-shaped stripes radiate from the apex, as on a sea nettle.
    for (int k = 0; k < 16; ++k) {
        const double phi = -Pi + (k + 0.5) * Pi / 8;
        // Stripes on the far side are skipped: only k = 4 to 11 pass, so eight stripes are drawn.
        if (std::cos(phi) < -0.05)
            continue;
        std::vector<QPointF> a, b;
        for (int i = 0; i <= 60; ++i) {
            // theta runs from 0.10 to just past the rim, at pi/2 + 0.02; the clip trims the
            // overshoot.
            const double theta = 0.08 + (Pi / 2 - 0.08) * i / 60.0 + 0.02;
            // Each wedge widens from 0.010 to 0.072 radians to either side of its centre line,
            // scaled per stripe by up to 35% through sin(k · 2.3).
            const double spread = (0.010 + 0.062 * i / 60.0) * (1 + 0.35 * std::sin(k * 2.3));
            a.push_back(bell.at(theta, phi - spread));
            b.push_back(bell.at(theta, phi + spread));
        }
        QPainterPath wedge(a[0]);
        for (const QPointF &q : a)
            wedge.lineTo(q);
        for (size_t i = b.size(); i-- > 0;)
            wedge.lineTo(b[i]);
        wedge.closeSubpath();
        QLinearGradient shade(a.front(), a.back());
        // Stripes facing the viewer are darker: k = 7 gives 26 + 46 × 0.98, which becomes 71,
        // while k = 4 gives only 34. Each stripe fades to a third of its alpha near the apex.
        const int alpha = static_cast<int>(26 + 46 * std::max(0.0, std::cos(phi)));
        shade.setColorAt(0.0, QColor(160, 44, 8, alpha / 3));
        shade.setColorAt(1.0, QColor(150, 36, 6, alpha));
        p.fillPath(wedge, shade);
    }

    // Fine pale flecks on the skin of the bell.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 420; ++i) {
        // Drawing 1 − cos theta uniformly would spread flecks evenly over a hemisphere instead of
        // bunching them at the apex. The range and the 0.98 factor keep them off the very top and
        // the rim, and phi limits them to the front half. Each fleck takes four draws, in this
        // order.
        const double theta = std::acos(1 - rng.uniform(0.02, 1.0)) * 0.98;
        const double phi = rng.uniform(-Pi / 2, Pi / 2);
        const double r = rng.uniform(0.7, 2.0);
        p.setBrush(QColor(255, 226, 170, static_cast<int>(rng.uniform(30, 90))));
        p.drawEllipse(bell.at(theta, phi), r, r * 0.8);
    }

    // The back edge of the rim, seen faintly through the bell.
    QPainterPath backRim(bell.rim(Pi / 2));
    for (int i = 1; i <= 90; ++i)
        backRim.lineTo(bell.rim(Pi / 2 + Pi * i / 90.0));
    p.strokePath(backRim, QPen(QColor(255, 190, 120, 70), 3.0));

    // Light gathers at the thin edges of a translucent body.
    p.strokePath(outline, QPen(QColor(255, 200, 120, 70), 26));
    p.strokePath(outline, QPen(QColor(255, 220, 150, 110), 8));

    // Sun from above: a broad soft sheen and a tighter gleam.
    const QPointF gleam(bell.cx - 0.34 * bell.radius, bell.apexY + 0.26 * bell.height);
    p.save();
    p.translate(gleam);
    p.rotate(-32);
    QRadialGradient sheen(QPointF(0, 0), 1.0);
    sheen.setColorAt(0.0, QColor(255, 250, 230, 170));
    sheen.setColorAt(0.5, QColor(255, 235, 190, 60));
    sheen.setColorAt(1.0, QColor(255, 230, 180, 0));
    // Scaling the unit gradient stretches it into a 220 by 92 ellipse tilted by 32 degrees; the
    // spot below becomes 76 by 24.
    p.scale(110, 46);
    p.fillRect(QRectF(-1, -1, 2, 2), sheen);
    p.restore();
    p.save();
    p.translate(gleam + QPointF(-8, -6));
    p.rotate(-32);
    p.scale(38, 12);
    QRadialGradient spot(QPointF(0, 0), 1.0);
    spot.setColorAt(0.0, QColor(255, 255, 245, 210));
    spot.setColorAt(1.0, QColor(255, 255, 240, 0));
    p.fillRect(QRectF(-1, -1, 2, 2), spot);
    p.restore();

    // Drops the bell clip.
    p.restore();
}

// Soft scalloped lappets fringe the front rim.
void paintLappets(QPainter &p, const Bell &bell) {
    constexpr int count = 44;
    p.setPen(Qt::NoPen);
    for (int k = 0; k < count; ++k) {
        const double phi = -Pi + (k + 0.5) * 2 * Pi / count;
        const double facing = std::cos(phi);
        // Lappets on the far side are hidden behind the bell and are skipped.
        if (facing < -0.02)
            continue;
        // Each lappet spans its share of the rim arc, about 23.4 at the front (264 × 2π/44 ×
        // 0.62). It shrinks with cos(phi) toward the sides but never goes below 2.5.
        const double across = std::max(bell.radius * (2 * Pi / count) * facing * 0.62, 2.5);
        const QPointF centre = bell.rim(phi) + QPointF(0, 3);
        QRadialGradient fill(centre, across + 8);
        fill.setColorAt(0.0, QColor(246, 124, 44, 215));
        fill.setColorAt(0.7, QColor(255, 176, 96, 200));
        fill.setColorAt(1.0, QColor(255, 214, 150, 170));
        p.setBrush(fill);
        p.drawEllipse(centre, across, 8.0 + 2.0 * facing);
    }
}

std::vector<Strand> makeTentacles(const Bell &bell, Rng &rng, bool front) {
    std::vector<Strand> strands;
    for (int k = 0; k < 24; ++k) {
        // There are 24 roots, each assigned to the front or back by cos(phi) ≥ 0. Both calls walk
        // the same loop, but each takes draws only for its own half.
        const double phi = -Pi + (k + 0.07) * 2 * Pi / 24;
        if ((std::cos(phi) >= 0) != front)
            continue;
        // Front strands start 8 pixels below the rim; back ones start 2 pixels above it, behind
        // the body.
        const QPointF root = bell.rim(phi) + QPointF(0, front ? 8 : -2);
        const double outward = (root.x() - bell.cx) / bell.radius;
        // Braced lists are evaluated left to right, so the draws come in a fixed order.
        Strand s{root,
                 rng.uniform(420, 600),
                 rng.uniform(10, 55),
                 rng.uniform(0.6, 2.4),
                 rng.uniform(0, 2 * Pi),
                 outward * rng.uniform(10, 110)};
        // outward equals sin(phi), from −1 at the left edge to 1 at the right, so the strands fan
        // outward; this second, positive draw then shifts them all to the right.
        s.drift += rng.uniform(20, 100);
        strands.push_back(s);
    }
    return strands;
}

QImage paintJellyfish(Rng &rng) {
    const Bell bell;
    QImage jelly = transparentLayer();

    // Tentacles behind the bell are a little out of focus and dimmer.
    QImage back = transparentLayer();
    {
        // The braces end this painter before blurImage rewrites the layer.
        QPainter p(&back);
        p.setRenderHint(QPainter::Antialiasing);
        for (const Strand &s : makeTentacles(bell, rng, false))
            paintTentacle(p, s, rng.uniform(2.5, 4.0), QColor(205, 80, 40, 190),
                          QColor(120, 40, 40, 30));
    }
    // Radius 1 with the default three passes.
    blurImage(back, 1);

    QPainter p(&jelly);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, back);

    struct ArmShape {
        double dx, length, sway, waves, phase, drift, width, twist;
    };
    const ArmShape arms[] = {
        {-46, 470, 34, 1.1, 0.6, -40, 42, 9.0},
        {38, 500, 40, 0.9, 2.4, 80, 46, 7.5},
        {-10, 540, 28, 1.3, 4.0, 20, 38, 10.5},
        {70, 430, 30, 1.2, 5.1, 130, 32, 8.5},
    };
    // All four arms hang from y = 272, 30 pixels above the rim's side points, and reuse their
    // phase for the twist; they take no random draws.
    for (const ArmShape &a : arms)
        paintOralArm(p,
                     {QPointF(bell.cx + a.dx, bell.apexY + bell.height - 30), a.length, a.sway,
                      a.waves, a.phase, a.drift},
                     a.width, a.twist, a.phase);

    // A hair of softness on the bell keeps its hard geometry from looking drawn.
    QImage bellLayer = transparentLayer();
    {
        QPainter bp(&bellLayer);
        bp.setRenderHint(QPainter::Antialiasing);
        paintBellBody(bp, bell, rng);
        paintLappets(bp, bell);
    }
    // Two passes instead of the default three keep the bell a little sharper than the back
    // tentacles.
    blurImage(bellLayer, 1, 2);
    p.drawImage(0, 0, bellLayer);
    // Drawn after the bell so they cover it; each width draw comes after all of makeTentacles's
    // draws.
    for (const Strand &s : makeTentacles(bell, rng, true))
        paintTentacle(p, s, rng.uniform(3.5, 5.5), QColor(235, 96, 44, 235),
                      QColor(150, 44, 36, 50));
    return jelly;
}

} // namespace

QImage drawJellyfish() {
    // A fixed seed gives the same picture on every run, as long as the draws keep their order.
    Rng rng(0x4A656C6C79ull);
    QImage canvas(Width, Height, QImage::Format_ARGB32_Premultiplied);
    paintWater(canvas);
    paintParticles(canvas, rng, 90);

    const QImage jelly = paintJellyfish(rng);
    QImage glow = jelly;
    // Radius 22 with three passes gives a wide, soft halo.
    blurImage(glow, 22);

    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Swimming up and to the right, the whole animal leans a little.
    p.translate(512, 220);
    p.rotate(6);
    p.translate(-512, -220);
    // Screen blending only brightens, and drawing the glow twice strengthens it.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, glow);
    p.drawImage(0, 0, glow);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, jelly);
    // Ends painting before the canvas is handed to the helpers below.
    p.end();

    paintParticles(canvas, rng, 60);
    paintVignette(canvas);
    // Drops alpha before grain; the JPEG written from this has no alpha anyway.
    QImage photo = canvas.convertToFormat(QImage::Format_RGB32);
    addGrain(photo, rng, 3);
    return photo;
}
