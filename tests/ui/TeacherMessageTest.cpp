/*
 * Checks the warning box built for the teacher when no result log exists yet. With only a
 * TempDrive in place, OpenClassWorkbook fails, and its message is handed to TeacherMessage. The
 * box is shown, saved as a screenshot and checked for title, icon, text and its one button, and
 * then Enter dismisses it.
 */
#include "ui/teacher/TeacherMessage.h"
#include "results/ClassWorkbook.h"
#include "tests/support/TempDrive.h"
#include "tests/ui/UiTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

// The window the teacher's menu entry shows when this machine has no log yet: what it says,
// and that Enter closes it.
class TeacherMessageTest : public QObject {
    Q_OBJECT

private slots:
    void tellsThatTheLogIsMissingAndWhere() {
        TempDrive drive;
        const ClassWorkbook outcome = OpenClassWorkbook();
        // The workbook must fail to open here, because the box shows the text of that failure.
        QVERIFY(!outcome.opened);
        const auto box = TeacherMessage(QString::fromStdString(outcome.message));
        box->show();
        // Waits up to EventWait for the box to be exposed, so the screenshot and the checks below
        // see a drawn window.
        QVERIFY(QTest::qWaitForWindowExposed(box.get(), EventWait));
        SaveScreenshot(box.get(), QStringLiteral("teacher-no-log"));

        QCOMPARE(box->windowTitle(), QStringLiteral("Результаты теста"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // QMessageBox gives its text label the object name qt_msgbox_label. The expected text
        // includes the TempDrive's log path, so it follows wherever that drive points.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QCOMPARE(label->text(),
                 QStringLiteral("Журнал результатов ещё не записан: ") +
                     QString::fromStdString(drive.Log()) +
                     QStringLiteral("\n\nНа этом компьютере ещё никто не проходил тест, или "
                                    "журнал лежит в другой папке (ULMARIKA_DRIVE_C)."));
        QCOMPARE(box->buttons().size(), 1);

        QTest::keyClick(box.get(), Qt::Key_Return);
        // Hiding is polled up to EventWait rather than checked at once, because the close can come
        // later through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), EventWait);
        // A result of Ok shows that Enter pressed the one button and did not just reject the box.
        QCOMPARE(box->result(), int(QMessageBox::Ok));
    }
};

QTEST_MAIN(TeacherMessageTest)
#include "TeacherMessageTest.moc"
