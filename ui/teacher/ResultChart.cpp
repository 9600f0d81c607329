/*
 * Draws the participants' results as a bar chart on a rounded card. Show keeps the counts and
 * repaints only when they differ. It renews the screen reader's description on every call.
 * paintEvent then lays out the title, the plot and the scale from ScaleFor. It draws the bars with
 * their counts and the two axis titles, each measured from the widget's font.
 */
#include "ui/teacher/ResultChart.h"

#include "ui/reader/Accessible.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("Сколько участников получили каждый результат");
const QString ResultsTitle = QStringLiteral("Результат");
const QString CountsTitle = QStringLiteral("Участников");

constexpr int Margin = 8;   // around the card
constexpr int Padding = 12; // inside it
constexpr int Gap = 6;      // between a label and what it names
constexpr qreal BarShare = 0.7;

} // namespace

// Tries steps 1, 2, 5, 10, 20, 50 and so on, taking the first that covers most in ten steps or
// fewer, rounded up: for 37, step 2 needs 19 steps but step 5 needs 8, so the top is 40. Zero is
// raised to one, giving top 1, so heights never divide by zero.
ChartScale ScaleFor(std::size_t most) {
    most = std::max<std::size_t>(most, 1);
    for (std::size_t decade = 1;; decade *= 10)
        for (const std::size_t factor : {1, 2, 5}) {
            const std::size_t step = decade * factor;
            const std::size_t steps = (most + step - 1) / step;
            if (steps <= 10)
                return {steps * step, step};
        }
}

ResultChart::ResultChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResultChart"));
    setAccessibleName(QStringLiteral("Диаграмма результатов"));
    ReadAs(*this, QAccessible::Chart);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Gives the widget a description from the start, for the value-initialised counts.
    Show(counts_);
}

void ResultChart::Show(const Counts& counts) {
    QStringList spoken;
    for (std::size_t result = 0; result < counts.size(); ++result)
        spoken << QStringLiteral("%1 — %2").arg(result).arg(counts[result]);
    setAccessibleDescription(QStringLiteral("Результат — участников: ") +
                             spoken.join(QStringLiteral("; ")));
    // The description is set before this check, so it is renewed even when nothing is repainted.
    if (counts == counts_)
        return;
    counts_ = counts;
    update();
}

QSize ResultChart::sizeHint() const {
    return {420, 300};
}

QSize ResultChart::minimumSizeHint() const {
    return {360, 260};
}

void ResultChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QFontMetrics metrics = fontMetrics();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int line = metrics.height();

    const QRectF card = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    QPainterPath outline;
    outline.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(outline, colours.color(QPalette::Base));
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawPath(outline);
    const QRectF inside = card.adjusted(Padding, Padding, -Padding, -Padding);

    const ChartScale scale = ScaleFor(*std::max_element(counts_.begin(), counts_.end()));
    const int widestCount = metrics.horizontalAdvance(QString::number(scale.top));
    // The plot between the title and the count labels above, the axis' labels and title to
    // the left and the results with their title below.
    QRectF plot = inside;
    // Room above the plot for the title, a gap and the count labels over the tallest bars.
    plot.setTop(inside.top() + line + Gap + line);
    // Room at the left for the rotated bold axis title and the widest scale label, which is the
    // top's number.
    plot.setLeft(inside.left() + boldMetrics.height() + Gap + widestCount + Gap);
    plot.setBottom(inside.bottom() - line - Gap - boldMetrics.height() - Gap);
    plot.setRight(inside.right() - Gap);
    // A widget too small for the plot shows only its card.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    const QColor text = colours.color(QPalette::Text);
    painter.setPen(text);
    painter.drawText(QRectF(inside.left(), inside.top(), inside.width(), line), Qt::AlignCenter,
                     Title);

    const auto heightOf = [&](std::size_t count) {
        return plot.height() * static_cast<qreal>(count) / static_cast<qreal>(scale.top);
    };
    QColor grid = colours.color(QPalette::Mid);
    grid.setAlpha(90);
    // One line and label per step, zero included: top 40 with step 5 gives nine lines, the zero
    // line darker as the axis.
    for (std::size_t count = 0; count <= scale.top; count += scale.step) {
        const qreal y = plot.bottom() - heightOf(count);
        painter.setPen(count == 0 ? colours.color(QPalette::Dark) : grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(plot.left() - Gap - widestCount, y - line / 2.0, widestCount, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }

    // Each result gets an equal slot, and a bar takes BarShare of it, centred: a slot of 50 gives
    // a bar 35 wide, starting 7.5 in.
    const qreal slot = plot.width() / static_cast<qreal>(counts_.size());
    // The active colour: the bars keep it while another window has the keys.
    const QColor bar = colours.color(QPalette::Active, QPalette::Highlight);
    for (std::size_t result = 0; result < counts_.size(); ++result) {
        const qreal left = plot.left() + slot * static_cast<qreal>(result);
        const QRectF under(left, plot.bottom() + Gap, slot, line);
        painter.setPen(text);
        painter.drawText(under, Qt::AlignCenter, QString::number(result));
        const std::size_t count = counts_[result];
        // A result nobody reached keeps its number below but has no bar and no count.
        if (count == 0)
            continue;
        const qreal height = heightOf(count);
        const QRectF shape(left + slot * (1 - BarShare) / 2, plot.bottom() - height,
                           slot * BarShare, height);
        painter.fillRect(shape, bar);
        painter.drawText(QRectF(left, shape.top() - Gap / 2.0 - line, slot, line), Qt::AlignCenter,
                         QString::number(count));
    }

    painter.setFont(bold);
    painter.drawText(
        QRectF(plot.left(), plot.bottom() + Gap + line + Gap, plot.width(), boldMetrics.height()),
        Qt::AlignCenter, ResultsTitle);
    // The counts' title reads upwards along the scale.
    painter.save();
    painter.translate(inside.left(), plot.center().y());
    // After turning by -90 degrees the x axis points up, so the text box spans the plot's height
    // around its centre and lies in the strip kept at the left.
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), boldMetrics.height()),
                     Qt::AlignCenter, CountsTitle);
    painter.restore();
}
