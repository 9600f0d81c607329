#include "ui/teacher/ClassSummary.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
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
    auto* figures = new QFormLayout;
    layout->addLayout(figures);
    const auto add = [&](const char* objectName, const char* name) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromUtf8(objectName));
        value->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        value->setFocusPolicy(Qt::TabFocus);
        auto* label = new QLabel(QString::fromUtf8(name), this);
        label->setBuddy(value);
        figures->addRow(label, value);
        return value;
    };
    participants_ = add("Participants", "Участников:");
    finished_ = add("Finished", "Закончили тест:");
    notFinished_ = add("NotFinished", "Не закончили:");
    average_ = add("Average", "Средний результат:");
    median_ = add("Median", "Медиана:");

    bars_ = new QBarSet(QStringLiteral("Участников"));
    auto* series = new QBarSeries;
    series->append(bars_);
    series->setBarWidth(0.8);
    for (int result = 0; result <= HighestCount; ++result)
        *bars_ << 0;
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Сколько участников получили каждый результат"));
    chart->legend()->hide();
    auto* results = new QBarCategoryAxis;
    for (int result = 0; result <= HighestCount; ++result)
        results->append(QString::number(result));
    results->setTitleText(QStringLiteral("Результат"));
    chart->addAxis(results, Qt::AlignBottom);
    series->attachAxis(results);
    counts_ = new QValueAxis;
    counts_->setLabelFormat(QStringLiteral("%d"));
    counts_->setTitleText(QStringLiteral("Участников"));
    chart->addAxis(counts_, Qt::AlignLeft);
    series->attachAxis(counts_);
    chart_ = new QChartView(chart, this);
    chart_->setObjectName(QStringLiteral("ResultChart"));
    chart_->setAccessibleName(QStringLiteral("Диаграмма результатов"));
    chart_->setFocusPolicy(Qt::TabFocus);
    chart_->setMinimumSize(360, 260);
    chart_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(chart_, 1);
}

void ClassSummary::Show(const ClassTotals& totals) {
    // Most looks at a log change a row and none of the figures.
    if (shown_ && shown_->participants == totals.participants && shown_->spread == totals.spread)
        return;
    shown_ = totals;
    const auto set = [](QLabel* value, const QString& text) {
        value->setText(text);
        // What a screen reader says for the figure: its name and its value.
        const QLabel* name = nullptr;
        for (auto* label : value->parentWidget()->findChildren<QLabel*>())
            if (label->buddy() == value)
                name = label;
        value->setAccessibleName(name ? name->text() + QLatin1Char(' ') + text : text);
    };
    set(participants_, QString::number(totals.participants));
    set(finished_, QString::number(totals.finished));
    set(notFinished_, QString::number(totals.NotFinished()));
    set(average_, FigureText(totals.Average()));
    set(median_, FigureText(totals.Median()));

    std::size_t most = 0;
    QStringList spoken;
    QList<qreal> values;
    for (int result = 0; result <= HighestCount; ++result) {
        const std::size_t count = totals.spread[static_cast<std::size_t>(result)];
        values << static_cast<qreal>(count);
        most = std::max(most, count);
        spoken << QStringLiteral("%1 — %2").arg(result).arg(count);
    }
    // All bars at once: the chart lays itself out again at every change of a bar.
    bars_->remove(0, bars_->count());
    bars_->append(values);
    // Whole participants on the axis, with a line per participant while there are few. The
    // axis lays the chart out again: only when its top changes.
    const int top = static_cast<int>(std::max<std::size_t>(most, 1));
    if (top != top_) {
        top_ = top;
        counts_->setRange(0, top);
        counts_->setTickCount(std::min(top, 10) + 1);
        if (top > 10)
            counts_->applyNiceNumbers();
    }
    chart_->setAccessibleDescription(QStringLiteral("Результат — участников: ") +
                                     spoken.join(QStringLiteral("; ")));
}
