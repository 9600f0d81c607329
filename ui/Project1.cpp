// The program's entry: creates the quiz window (the main window), the About window and the
// entry window, in that order, and runs the event loop until the main window is closed.
#include "platform/SessionDisplay.h"
#include "ui/ProgramSetUp.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/desktop/ApplicationTitle.h"
#include "ui/desktop/ErrorBox.h"
#include "ui/desktop/Present.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

const char* programName = "ulmarika";

// Until the application object stands, Qt's messages are held back: when it cannot reach a
// display it aborts after several lines meant for its own developers. One line says it better.
QStringList startupMessages;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        startupMessages << message;
        return;
    }
    if (message.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr,
                     "ulmarika: no display to show the windows on; start it in a desktop "
                     "session, or without one as: xvfb-run %s\n",
                     programName);
    } else {
        for (const QString& held : startupMessages)
            std::fprintf(stderr, "%s\n", qPrintable(held));
        std::fprintf(stderr, "ulmarika: %s\n", qPrintable(message));
    }
    std::_Exit(EXIT_FAILURE);
}

void ReportFatal(const QString& message) {
    std::fprintf(stderr, "ulmarika: %s\n", qPrintable(message));
    QMessageBox::critical(nullptr, ApplicationTitle(), ErrorBoxText(message));
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 0)
        programName = argv[0];
    // A Wayland compositor places every window itself; through Xwayland the windows keep the
    // program's layout. The user's own QT_QPA_PLATFORM is left alone.
    ChooseWindowSystem();
    qInstallMessageHandler(HoldStartupMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    SetUpProgram();

    std::optional<TForm1> form1;
    try {
        form1.emplace(CurrentRun, TForm1::PageBuilding::AfterTheEntryWindow);
    } catch (const std::exception& error) {
        ReportFatal(QString::fromLocal8Bit(error.what()));
        return EXIT_FAILURE;
    }
    Form1 = &*form1;
    ShowInFront(*Form1);

    TAboutBox1 aboutBox1(Form1);
    AboutBox1 = &aboutBox1;

    TForm2 form2(CurrentRun);
    Form2 = &form2;
    ShowInFront(*Form2);

    const int code = QApplication::exec();
    Form2 = nullptr;
    AboutBox1 = nullptr;
    Form1 = nullptr;
    return code;
}
