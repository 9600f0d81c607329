#include "ui/teacher/ResultChart.h"
#include "tests/ui/UiTest.h"

#include <QImage>
#include <QtTest>

namespace {

// How many pixels of the colour the column holds.
int Column(const QImage& image, int x, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixel(x, y) == colour;
    return count;
}

} // namespace

class ResultChartTest : public QObject {
    Q_OBJECT

private slots:
    // Whole participants, at most ten steps, the highest bar within the scale.
    void scalesToWholeParticipants_data() {
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("step");
        QTest::newRow("nobody yet") << 0 << 1 << 1;
        QTest::newRow("one") << 1 << 1 << 1;
        QTest::newRow("ten") << 10 << 10 << 1;
        QTest::newRow("eleven") << 11 << 12 << 2;
        QTest::newRow("a class") << 30 << 30 << 5;
        QTest::newRow("thirty-one") << 31 << 35 << 5;
        QTest::newRow("a school") << 101 << 120 << 20;
        QTest::newRow("a district") << 4001 << 4500 << 500;
    }
    void scalesToWholeParticipants() {
        QFETCH(int, most);
        QFETCH(int, top);
        QFETCH(int, step);
        const ChartScale scale = ScaleFor(static_cast<std::size_t>(most));
        QCOMPARE(static_cast<int>(scale.top), top);
        QCOMPARE(static_cast<int>(scale.step), step);
    }

    // Each result's bar stands in its own slot, as tall as its count on the scale; no count,
    // no bar; a screen reader is told every count.
    void drawsEachCountInItsSlot() {
        ResultChart chart;
        chart.resize(440, 300);
        ResultChart::Counts counts{};
        counts[0] = 3;
        counts[7] = 15;
        counts[10] = 30;
        chart.Show(counts);
        SaveScreenshot(&chart, QStringLiteral("result-chart"));

        const QImage image = chart.grab().toImage();
        const QRgb bar = chart.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            columns.push_back(Column(image, x, bar));
        // The bars' spans from left to right, with their heights.
        std::vector<std::pair<int, int>> bars; // middle column, height
        for (int x = 0; x < image.width();) {
            if (columns[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && columns[x] > 0)
                ++x;
            bars.emplace_back((start + x) / 2, columns[(start + x) / 2]);
        }
        QCOMPARE(bars.size(), std::size_t{3});
        // Eleven slots: the bars sit in the first, the eighth and the last.
        const double slot = (bars[2].first - bars[0].first) / 10.0;
        QVERIFY2(std::abs(bars[1].first - bars[0].first - 7 * slot) <= 2,
                 qPrintable(QString::number(bars[1].first)));
        QVERIFY(std::abs(bars[1].second * 2 - bars[2].second) <= 2);
        QVERIFY(std::abs(bars[0].second * 10 - bars[2].second) <= 10);

        QCOMPARE(chart.accessibleName(), QStringLiteral("Диаграмма результатов"));
        QCOMPARE(chart.accessibleDescription(),
                 QStringLiteral("Результат — участников: 0 — 3; 1 — 0; 2 — 0; 3 — 0; 4 — 0; "
                                "5 — 0; 6 — 0; 7 — 15; 8 — 0; 9 — 0; 10 — 30"));
    }
};

QTEST_MAIN(ResultChartTest)
#include "ResultChartTest.moc"
