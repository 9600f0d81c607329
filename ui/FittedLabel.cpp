/*
 * Sizes a label to its text each time it is shown; TextLabel makes one with its name, font, filled
 * background and position.
 */
#include "ui/FittedLabel.h"

FittedLabel::FittedLabel(const QString& text, QWidget* parent, int fixedHeight)
    : QLabel(text, parent), fixedHeight_(fixedHeight) {}

void FittedLabel::Fit() {
    // An empty label needs no font to be measured.
    const QSize hint = text().isEmpty() ? QSize(0, 0) : sizeHint();
    // Zero stands for no fixed height, so the hint's height is used; any other value, such as 16,
    // replaces it.
    resize(hint.width(), fixedHeight_ ? fixedHeight_ : hint.height());
}

void FittedLabel::showEvent(QShowEvent* event) {
    Fit();
    QLabel::showEvent(event);
}

FittedLabel* TextLabel(const char* objectName, const QString& text, QPoint position,
                       QWidget* parent, const QFont* font, int fixedHeight) {
    auto* label = new FittedLabel(text, parent, fixedHeight);
    label->setObjectName(QLatin1String(objectName));
    if (font)
        label->setFont(*font);
    label->setAutoFillBackground(true);
    label->move(position);
    return label;
}
