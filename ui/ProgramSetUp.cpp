#include "ui/ProgramSetUp.h"

#include "ui/desktop/AltKey.h"
#include "ui/look/Look.h"
#include "ui/look/ProgramStyle.h"
#include "ui/look/WindowIcon.h"
#include "ui/reader/Accessible.h"
#include "ui/text/QtTexts.h"

#include <QApplication>

void SetUpProgram() {
    // The main window decides when the program ends, not the last window to close.
    QApplication::setQuitOnLastWindowClosed(false);
    ProgramStyle::Install();
    QApplication::setWindowIcon(WindowIcon());
    // Every window sets the window font; as the default too, no other font is loaded while
    // they are made. Message boxes keep the system's font.
    QApplication::setFont(QApplication::font(), "QMessageBox");
    QApplication::setFont(WindowFont(Font8pt));
    InstallQtTexts();
    InstallAccessibility();
    InstallAltKey();
}
