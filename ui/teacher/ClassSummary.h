#pragma once

#include "results/Summary.h"

#include <QWidget>

#include <optional>

class QFormLayout;
class QLabel;
class ResultChart;

// The class at a glance: how many took the test, finished and did not, the average and the
// median, and a bar chart of how many ended with each result from 0 to 10. A screen reader
// reads each figure with its name, and the chart's figures as its description.
class ClassSummary : public QWidget {
public:
    explicit ClassSummary(QWidget* parent = nullptr);

    void Show(const Summary& totals);

private:
    QLabel* participants_;
    QLabel* finished_;
    QLabel* notFinished_;
    QLabel* average_;
    QLabel* median_;
    QFormLayout* figures_;
    ResultChart* chart_;
    std::optional<Summary> shown_;
};

// A figure as the summary shows it: a whole number as it is, else with one decimal and a
// comma, as Russian writes it; a dash while there is none.
QString FigureText(std::optional<double> value);
