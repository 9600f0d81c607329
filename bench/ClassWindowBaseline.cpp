// The yardstick for the class window's start: a bare Qt Widgets window of the same kind, the
// same controls laid out alike (a row of a text box, a list and buttons; a table beside five
// figures and a bar chart with its labels, painted), with nothing read and nothing of the
// program's own.
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Eleven bars with a label under each and a title.
class Bars : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("Chart"));
        const int slot = width() / 11;
        for (int bar = 0; bar <= 10; ++bar) {
            painter.fillRect(bar * slot + 4, height() / 2, slot - 8, height() / 2 - 20,
                             palette().color(QPalette::Highlight));
            painter.drawText(QRect(bar * slot, height() - 18, slot, 18), Qt::AlignCenter,
                             QString::number(bar));
        }
    }
};

} // namespace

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
    sideLayout->addWidget(new Bars(side), 1);
    layout->addWidget(new QLabel(QStringLiteral("Status"), &window));
    window.resize(1100, 640);
    window.show();
    return QApplication::exec();
}
