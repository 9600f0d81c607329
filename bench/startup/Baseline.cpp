// The yardstick for start-up: the least a Qt Widgets program does to put a window up.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    QPushButton button(QStringLiteral("OK"), &window);
    window.show();
    return QApplication::exec();
}
