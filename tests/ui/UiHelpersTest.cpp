/*
 * Table-driven checks of the desktop helpers. ApplicationTitle turns a program path into a title,
 * ErrorBoxText ends a message with a full stop, FitInto pulls a window into an area, CentreOn
 * centres it on a screen, and RunHandler shows an EInOutError in a critical box. Each _data slot
 * lists rows that its paired test reads with QFETCH, so a new case is one more row.
 */
#include "platform/EInOutError.h"
#include "tests/ui/ProgramWindows.h"
#include "ui/desktop/ApplicationTitle.h"
#include "ui/desktop/ErrorBox.h"
#include "ui/desktop/WindowPlace.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class UiHelpersTest : public QObject {
    Q_OBJECT
private slots:
    // The title is the file name before its first dot. A name in capitals becomes one capital and
    // lower case ("MY.TEST.EXE" gives "My"), while a name already in mixed or lower case is kept.
    // Backslash folders are split as well.
    void applicationTitle_data() {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/local/bin/ulmarika"
                               << "ulmarika";
        QTest::newRow("first letter kept") << "/opt/Ulmarika"
                                           << "Ulmarika";
        QTest::newRow("cut before the first dot") << "MY.TEST.EXE"
                                                  << "My";
        QTest::newRow("windows folder") << "C:\\Program Files\\ULMARIKA.EXE"
                                        << "Ulmarika";
        QTest::newRow("cyrillic") << "/x/ТЕСТ.exe"
                                  << "Тест";
        // A leading dot leaves nothing before it, so the title is empty.
        QTest::newRow("dot first") << "/x/.hidden"
                                   << "";
    }
    void applicationTitle() {
        QFETCH(QString, programFile);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(programFile), title);
    }

    // A full stop follows a final letter, digit or slash, Cyrillic letters included. A final full
    // stop, comma or space gets none, and neither does an empty message.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("digit") << "I/O error 32"
                               << "I/O error 32.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("space") << "trailing "
                               << "trailing ";
        QTest::newRow("slash, code 47") << "a/"
                                        << "a/.";
        QTest::newRow("comma, code 44") << "a,"
                                        << "a,";
        QTest::newRow("cyrillic") << "Ошибка"
                                  << "Ошибка.";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // A 1024 x 768 area below a 30-pixel panel, and the quiz window's outer size.
    void fitInto_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("fitted");
        QTest::newRow("fits: kept") << QPoint(20, 40) << QSize(979, 520) << QPoint(20, 40);
        // 45 + 979 = 1024 and 278 + 520 = 798 = 30 + 768, so a window that exactly meets the right
        // and bottom edges stays put.
        QTest::newRow("touching the right and bottom edges: kept")
            << QPoint(45, 278) << QSize(979, 520) << QPoint(45, 278);
        // 194 + 979 = 1173 passes 1024, so x becomes 1024 − 979 = 45 and y is untouched.
        QTest::newRow("off the right: moved left just enough")
            << QPoint(194, 156) << QSize(979, 520) << QPoint(45, 156);
        // 500 + 520 passes the bottom at 798, so y becomes 798 − 520 = 278.
        QTest::newRow("off the bottom: moved up just enough")
            << QPoint(10, 500) << QSize(979, 520) << QPoint(10, 278);
        // A corner above or left of the area is clamped to the area's own left edge, 0, and top
        // edge, 30.
        QTest::newRow("above and left of the area: moved in")
            << QPoint(-50, 0) << QSize(300, 200) << QPoint(0, 30);
        // When the window is wider and taller than the area, the area's corner wins over moving
        // left and up.
        QTest::newRow("larger than the area: its top-left corner")
            << QPoint(194, 156) << QSize(1200, 900) << QPoint(0, 30);
    }
    void fitInto() {
        QFETCH(QPoint, place);
        QFETCH(QSize, outer);
        QFETCH(QPoint, fitted);
        QCOMPARE(FitInto(QRect(0, 30, 1024, 768), place, outer), fitted);
    }

    void centreOn_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("corner");
        // (1280 − 301) / 2 = 489.5 and (1024 − 235) / 2 = 394.5 both round down.
        QTest::newRow("integer division")
            << QRect(0, 0, 1280, 1024) << QSize(301, 235) << QPoint(489, 394);
        // The screen's left edge is added: 1280 + (1024 − 300) / 2 = 1642, and (768 − 234) / 2 =
        // 267.
        QTest::newRow("second screen")
            << QRect(1280, 0, 1024, 768) << QSize(300, 234) << QPoint(1642, 267);
        // Centring would give negative offsets, so the corner is clamped to the screen's own
        // corner.
        QTest::newRow("larger than the screen: never above or left of it")
            << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
    }
    void centreOn() {
        QFETCH(QRect, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, corner);
        QCOMPARE(CentreOn(screen, outer), corner);
    }

    // The one delivery helper: an I/O error leaves the handler at once and shows the box.
    void runHandlerShowsAnIoErrorInTheErrorBox() {
        bool after = false;
        SeenBox box;
        // The next box is recorded into box, so its title, text, icon, buttons and modality can be
        // compared after RunHandler returns.
        RecordNextBox(box);
        RunHandler([&] {
            throw EInOutError(32);
            // This line is never reached: after staying false proves the throw left the handler at
            // once.
            after = true;
        });
        QVERIFY(!after);
        QVERIFY(box.seen);
        QCOMPARE(box.title, ApplicationTitle());
        // The title comes from this test program's own file name, so renaming the test target
        // changes this expectation.
        QCOMPARE(box.title, QStringLiteral("ui_helpers_tests"));
        // The error's message passes through ErrorBoxText, which adds the full stop after the
        // digit.
        QCOMPARE(box.text, QStringLiteral("I/O error 32."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        // No modal widget remains, so the box was closed and not left on the screen.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(UiHelpersTest)
#include "UiHelpersTest.moc"
