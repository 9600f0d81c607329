#include "ui/controls/FittedLabel.h"

FittedLabel::FittedLabel(const QString& text, QWidget* parent, int fixedHeight)
    : QLabel(text, parent), fixedHeight_(fixedHeight) {
    // A widget never resized is sized by Qt to its hint as it is shown, before showEvent:
    // that would measure every label twice, and an empty one in a font nothing else needs yet.
    resize(0, fixedHeight_);
}

void FittedLabel::Fit() {
    // An empty label needs no font to be measured.
    if (text().isEmpty()) {
        resize(0, fixedHeight_);
        return;
    }
    // A wrapped label keeps its width and takes the height its lines need.
    if (wordWrap()) {
        resize(width(), fixedHeight_ ? fixedHeight_ : heightForWidth(width()));
        return;
    }
    const QSize hint = sizeHint();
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
