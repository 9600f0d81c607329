#pragma once

#include <QRadioButton>

class QButtonGroup;

// One answer of a group of answers. Its whole row is its click target, as a classic radio
// button's rectangle is, and its group has one Tab stop.
class AnswerButton : public QRadioButton {
public:
    AnswerButton(const QString& text, QWidget* parent);

    // Makes the group's one Tab stop its checked answer or, with none checked, its first, so
    // that the keyboard reaches an open question. A click or an arrow key still moves the
    // focus to any answer.
    static void KeepOneTabStop(const QButtonGroup& group);

protected:
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
};
