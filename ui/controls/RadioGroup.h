#pragma once

#include <QButtonGroup>
#include <QWidget>

#include <array>
#include <string_view>

class QRadioButton;

// A group of three answers in one column, in rows of equal height under an etched frame, with
// no caption. Click() comes each time the checked answer changes to a different one, by mouse
// or arrow key; a click on the answer already checked is no change.
//
// The group is one Tab stop: its checked answer or, with none checked, its first answer,
// focused and not checked, from where the arrow keys and Space work as on any radio group. A
// click or an arrow key still moves the focus to any answer. A click anywhere in an answer's
// row checks it.
class RadioGroup : public QWidget {
    Q_OBJECT
public:
    RadioGroup(const std::array<std::string_view, 3>& answers, QWidget* parent);

    // The index of the checked answer, or -1.
    int ItemIndex() const;
    QRadioButton* Button(int index) const;

    // Takes the group off its page for good. The focus, if it is in the group, goes to the
    // keeper, and no answer takes it back.
    void Withdraw(QWidget& focusKeeper);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ArrangeButtons();

    QButtonGroup buttons_;
};
