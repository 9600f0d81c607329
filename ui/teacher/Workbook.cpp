// ulmarika-workbook, the menu entry "Результаты теста": makes this machine's log into a
// workbook and opens it in the desktop's spreadsheet. It shows a window only when that fails,
// since it is started from a menu, where nobody sees a terminal.
#include "platform/SessionDisplay.h"
#include "results/ClassWorkbook.h"
#include "ui/teacher/TeacherMessage.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts after lines meant for its developers, which tell the teacher
// nothing: the reason the window was for is printed already, and stands alone.
void QuietWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type == QtFatalMsg)
        std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char** argv) {
    // The system's reasons for a failure in the user's language.
    std::setlocale(LC_ALL, "");
    const ClassWorkbook outcome = OpenClassWorkbook();
    if (outcome.opened)
        return EXIT_SUCCESS;

    std::fprintf(stderr, "ulmarika-workbook: %s\n", outcome.message.c_str());
    ChooseWindowSystem();
    qInstallMessageHandler(QuietWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    TeacherMessage(WithNativePath(QString::fromStdString(outcome.message),
                                  QString::fromStdString(outcome.workbook)))
        ->exec();
    return EXIT_FAILURE;
}
