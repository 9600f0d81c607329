#include "platform/EInOutError.h"
#include "tests/ui/ProgramWindows.h"
#include "ui/ApplicationTitle.h"
#include "ui/ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class UiHelpersTest : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("dot first") << "/x/.hidden"
                                   << "";
    }
    void applicationTitle() {
        QFETCH(QString, programFile);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(programFile), title);
    }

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

    // The one delivery helper: an I/O error leaves the handler at once and shows the box.
    void runHandlerShowsAnIoErrorInTheErrorBox() {
        bool after = false;
        SeenBox box;
        RecordNextBox(box);
        RunHandler([&] {
            throw EInOutError(32);
            after = true;
        });
        QVERIFY(!after);
        QVERIFY(box.seen);
        QCOMPARE(box.title, ApplicationTitle());
        QCOMPARE(box.title, QStringLiteral("ui_helpers_tests"));
        QCOMPARE(box.text, QStringLiteral("I/O error 32."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(UiHelpersTest)
#include "UiHelpersTest.moc"
