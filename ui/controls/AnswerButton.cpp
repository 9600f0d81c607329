#include "ui/controls/AnswerButton.h"

#include <QButtonGroup>

AnswerButton::AnswerButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void AnswerButton::KeepOneTabStop(const QButtonGroup& group) {
    const QList<QAbstractButton*> all = group.buttons();
    QAbstractButton* stop = group.checkedButton();
    if (!stop && !all.isEmpty())
        stop = all.first();
    for (QAbstractButton* button : all)
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool AnswerButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// Qt makes whichever answer of a group takes the focus the group's Tab stop, also one only
// pressed and released elsewhere, or one reached by an arrow key with nothing checked.
void AnswerButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    if (group())
        KeepOneTabStop(*group());
}
