#pragma once

#include <QRadioButton>

class QButtonGroup;

// One answer of a group of answers. Its whole row is its click target, as a classic radio
// button's rectangle is, and only the checked answer of its group is a Tab stop.
class AnswerButton : public QRadioButton {
public:
    AnswerButton(const QString& text, QWidget* parent);

    // Makes the checked answer of the group its only Tab stop; with none checked, Tab passes
    // the group by. A click or an arrow key still moves the focus to any answer.
    static void KeepTabStopOnChecked(const QButtonGroup& group);

protected:
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
};
