// ulmarika-class, the menu entry "Результаты теста": the class window on this machine's log,
// or on the logs named on its command line.
#include "log/ResultLog.h"
#include "platform/HostPath.h"
#include "platform/SessionDisplay.h"
#include "ui/desktop/AltKey.h"
#include "ui/look/WindowIcon.h"
#include "ui/reader/Accessible.h"
#include "ui/teacher/ClassWindow.h"
#include "ui/text/QtTexts.h"

#include <QApplication>
#include <QFile>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts after lines meant for its developers: one line says it.
void QuietWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "ulmarika-class: %s\n", qPrintable(message));
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ChooseWindowSystem();
    qInstallMessageHandler(QuietWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setWindowIcon(WindowIcon());
    InstallQtTexts();
    InstallAccessibility();
    InstallAltKey();

    QStringList logs = QApplication::arguments().mid(1);
    if (logs.isEmpty()) {
        const auto path = HostPath(ResultLogPath);
        logs << (path ? QFile::decodeName(path->c_str())
                      : QString::fromUtf8(ResultLogPath.data(),
                                          static_cast<qsizetype>(ResultLogPath.size())));
    }
    ClassWindow window(logs);
    window.show();
    return application.exec();
}
