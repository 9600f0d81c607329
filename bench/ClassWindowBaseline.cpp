// The yardstick for the class window's start: a bare Qt Widgets window of the same kind, the
// same controls laid out alike (a row of a text box, a list and buttons; a table beside five
// figures and a bar chart with its axes), with nothing read and nothing of the program's own.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    auto* layout = new QVBoxLayout(&window);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(QStringLiteral("&Find:"), &window));
    row->addWidget(new QLineEdit(&window), 1);
    row->addWidget(new QLabel(QStringLiteral("&Order:"), &window));
    row->addWidget(new QComboBox(&window));
    for (const char* text : {"&Open...", "&Save as...", "Open in &sheet"})
        row->addWidget(new QPushButton(QString::fromLatin1(text), &window));
    auto* split = new QSplitter(&window);
    layout->addWidget(split, 1);
    new QTableView(split);
    auto* side = new QWidget(split);
    auto* sideLayout = new QVBoxLayout(side);
    auto* figures = new QFormLayout;
    sideLayout->addLayout(figures);
    for (int figure = 0; figure < 5; ++figure)
        figures->addRow(new QLabel(QStringLiteral("Figure:"), side),
                        new QLabel(QStringLiteral("0"), side));
    auto* bars = new QBarSet(QStringLiteral("Bars"));
    QStringList categories;
    for (int bar = 0; bar <= 10; ++bar) {
        *bars << 0;
        categories << QString::number(bar);
    }
    auto* series = new QBarSeries;
    series->append(bars);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Chart"));
    auto* across = new QBarCategoryAxis;
    across->append(categories);
    chart->addAxis(across, Qt::AlignBottom);
    series->attachAxis(across);
    auto* up = new QValueAxis;
    chart->addAxis(up, Qt::AlignLeft);
    series->attachAxis(up);
    sideLayout->addWidget(new QChartView(chart, side), 1);
    layout->addWidget(new QLabel(QStringLiteral("Status"), &window));
    window.resize(1100, 640);
    window.show();
    return QApplication::exec();
}
