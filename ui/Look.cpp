/*
 * Helpers that give the windows one look: a font with fallback families, palette-based fills and
 * bevels, a placed label, and bank text made ready for display.
 */
#include "ui/Look.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QWidget>

QFont WindowFont(int pixelSize, bool bold, bool italic) {
    QFont font;
    // The families are tried in order, so a later one is used only where an earlier one is
    // missing.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without auto-fill the palette's Window colour would not be painted behind this widget.
    widget->setAutoFillBackground(true);
}

void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, const QWidget* widget) {
    const QPalette& palette = widget->palette();
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor& topLeft = bevel == Bevel::Raised ? light : shadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? shadow : light;
    // Saving and restoring leaves the caller's pen unchanged.
    painter.save();
    painter.setPen(topLeft);
    // The top-right and bottom-left corners are drawn twice, and the second pen wins there.
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

QLabel* TextLabel(const char* objectName, const QString& text, QPoint position, QWidget* parent,
                  const QFont* font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    if (font)
        label->setFont(*font);
    label->setAutoFillBackground(true);
    label->move(position);
    // Sized at once, after the font is set, so the size fits the chosen font.
    label->adjustSize();
    return label;
}

// The tab after question 4's middle dot is drawn as a gap of four spaces: a radio button
// shows its text on one line and would draw a tab as nothing at all.
QString BankText(std::string_view utf8) {
    // The explicit length means the view needs no terminator.
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    return text;
}
