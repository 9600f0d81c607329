#include "ui/AnswerButton.h"

#include <QButtonGroup>

AnswerButton::AnswerButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void AnswerButton::KeepTabStopOnChecked(const QButtonGroup& group) {
    for (QAbstractButton* button : group.buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool AnswerButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

// Qt makes whichever answer of a group takes the focus the group's Tab stop, also one only
// pressed and released elsewhere, so nothing checked.
void AnswerButton::focusInEvent(QFocusEvent* event) {
    QRadioButton::focusInEvent(event);
    if (group())
        KeepTabStopOnChecked(*group());
}
