#include "ui/controls/RadioGroup.h"

#include "ui/controls/AnswerButton.h"
#include "ui/look/Look.h"
#include "ui/reader/Accessible.h"

#include <QEvent>
#include <QPainter>

namespace {

// An answer as a reader speaks it: without the bullet and gap some answers begin with.
QString SpokenAnswer(const QString& shown) {
    if (!shown.startsWith(QChar(0x00B7)))
        return shown;
    qsizetype start = 1;
    while (start < shown.size() && shown.at(start).isSpace())
        ++start;
    return shown.mid(start);
}

} // namespace

RadioGroup::RadioGroup(const std::array<std::string_view, 3>& answers, QWidget* parent)
    : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    ReadAs(*this, QAccessible::Grouping);
    for (int i = 0; i < static_cast<int>(answers.size()); ++i) {
        auto* button = new AnswerButton(BankText(answers[static_cast<std::size_t>(i)]), this);
        button->setAccessibleName(SpokenAnswer(button->text()));
        buttons_.addButton(button, i);
    }
    buttons_.setExclusive(true);
    AnswerButton::KeepOneTabStop(buttons_);
    connect(&buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        AnswerButton::KeepOneTabStop(buttons_);
        if (checked)
            emit Click();
    });
}

int RadioGroup::ItemIndex() const {
    return buttons_.checkedId();
}

QRadioButton* RadioGroup::Button(int index) const {
    return static_cast<QRadioButton*>(buttons_.button(index));
}

// Hidden with the focus, the group would hand it on to the next control in the chain. The
// arrow key that checks an answer moves the focus to it after the check has withdrawn the
// group; a disabled answer does not take it.
void RadioGroup::Withdraw(QWidget& focusKeeper) {
    if (isAncestorOf(window()->focusWidget()))
        focusKeeper.setFocus(Qt::OtherFocusReason);
    setEnabled(false);
    hide();
}

// The frame's top edge runs through the middle of where a caption would stand, and the rows
// share what lies below a caption's height, as a captioned group would place them.
void RadioGroup::ArrangeButtons() {
    const int captionHeight = fontMetrics().height();
    const auto all = buttons_.buttons();
    const int rows = static_cast<int>(all.size());
    const int inner = height() - captionHeight - 5;
    const int rowHeight = inner / rows;
    const int top = captionHeight + 1 + (inner % rows) / 2;
    for (int i = 0; i < rows; ++i)
        Button(i)->setGeometry(8, top + i * rowHeight, width() - 10, rowHeight);
}

void RadioGroup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int top = fontMetrics().height() / 2 - 1;
    const QRect box(0, top, width(), height() - top);
    // Etched: a shaded line with a lit one just below and right of it.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(box.adjusted(0, 0, -2, -2));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.adjusted(1, 1, -1, -1));
}

void RadioGroup::resizeEvent(QResizeEvent*) {
    ArrangeButtons();
}

// A hidden group is arranged when it is first shown, with the resize that showing brings.
void RadioGroup::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && isVisible())
        ArrangeButtons();
    QWidget::changeEvent(event);
}
