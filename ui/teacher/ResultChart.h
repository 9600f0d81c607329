#pragma once

#include "results/Summary.h"

#include <QWidget>

#include <cstddef>

// How many participants ended with each result from 0 to 10, as bars over a scale of whole
// participants, with each bar's count above it. The widget draws itself: the same on every
// system, and a repaint is a few rectangles and labels. A screen reader reads it as a chart
// whose description lists every result with its count.
class ResultChart : public QWidget {
public:
    using Counts = decltype(Summary::spread);

    explicit ResultChart(QWidget* parent = nullptr);

    void Show(const Counts& counts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Counts counts_{};
};

// The scale of a chart whose highest bar is `most`: its top and the step between its lines,
// whole participants with at most ten steps (1, 2, 5, 10, 20, 50, ...), at least one.
struct ChartScale {
    std::size_t top;
    std::size_t step;
};
ChartScale ScaleFor(std::size_t most);
