#include "ui/teacher/ClassSummary.h"

#include "ui/teacher/ResultChart.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

QString FigureText(std::optional<double> value) {
    if (!value)
        return QStringLiteral("—");
    const double tenths = std::round(*value * 10) / 10;
    if (tenths == std::floor(tenths))
        return QString::number(static_cast<long long>(tenths));
    return QString::number(tenths, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

ClassSummary::ClassSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ClassSummary"));
    auto* layout = new QVBoxLayout(this);
    figures_ = new QFormLayout;
    layout->addLayout(figures_);
    const auto add = [&](const char* objectName, const char* name) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromUtf8(objectName));
        value->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        value->setFocusPolicy(Qt::TabFocus);
        // No buddy: a screen reader would say the name once for it and once in the value's
        // own name, which holds both.
        figures_->addRow(new QLabel(QString::fromUtf8(name), this), value);
        return value;
    };
    participants_ = add("Participants", "Участников:");
    finished_ = add("Finished", "Закончили тест:");
    notFinished_ = add("NotFinished", "Не закончили:");
    average_ = add("Average", "Средний результат:");
    median_ = add("Median", "Медиана:");

    chart_ = new ResultChart(this);
    layout->addWidget(chart_, 1);
}

void ClassSummary::Show(const Summary& totals) {
    // Most looks at a log change a row and none of the figures.
    if (shown_ == totals)
        return;
    shown_ = totals;
    const auto set = [this](QLabel* value, const QString& text) {
        value->setText(text);
        // What a screen reader says for the figure: its name and its value.
        const auto* name = qobject_cast<QLabel*>(figures_->labelForField(value));
        value->setAccessibleName(name ? name->text() + QLatin1Char(' ') + text : text);
    };
    set(participants_, QString::number(totals.participants));
    set(finished_, QString::number(totals.finished));
    set(notFinished_, QString::number(totals.NotFinished()));
    set(average_, FigureText(totals.Average()));
    set(median_, FigureText(totals.Median()));

    chart_->Show(totals.spread);
}
