// The second yardstick for start-up: what the program's start order cannot avoid. A window
// of the quiz window's size with a menu bar and one page of tabs is shown first, then a small
// window in front of it; the time runs until the small one is mapped.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    QMainWindow large;
    large.setWindowTitle(QStringLiteral("Large"));
    large.menuBar()->addMenu(QStringLiteral("Тест"))->addAction(QStringLiteral("Выход"));
    large.menuBar()->addMenu(QStringLiteral("Справка"))->addAction(QStringLiteral("О программе"));
    auto* client = new QWidget;
    auto* pages = new QTabWidget(client);
    pages->setGeometry(24, 56, 593, 361);
    auto* page = new QWidget;
    new QLabel(QStringLiteral("Создатель сервера или игры?"), page);
    for (int i = 0; i < 3; ++i)
        new QRadioButton(QStringLiteral("ответ"), page);
    pages->addTab(page, QStringLiteral("Вопрос 1"));
    large.setCentralWidget(client);
    large.resize(979, 520);
    large.show();

    QWidget small;
    small.setWindowTitle(QStringLiteral("Baseline"));
    new QLineEdit(&small);
    new QLineEdit(&small);
    new QPushButton(QStringLiteral("OK"), &small);
    small.resize(225, 201);
    small.show();
    small.raise();
    small.activateWindow();
    return QApplication::exec();
}
