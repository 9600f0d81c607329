/*
 * Drives the teacher's class window against log files written, replaced and removed while it is
 * open. Each test builds its files on a TempDrive, opens a ClassWindow on them and reads back what
 * the table and the summary labels show. Shown and Figures turn the table and the summary into
 * plain strings for comparison. Type feeds characters one by one as key events, and Append adds
 * raw bytes to a log without going through the program's own writers.
 */
#include "ui/teacher/ClassWindow.h"
#include "log/ResultLog.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"
#include "tests/ui/UiTest.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The table's rows as "participant result", as shown.
QStringList Shown(QTableView* view) {
    QStringList rows;
    // Column 1 holds the participant and column 2 the result; trimming drops the trailing space
    // left when the result cell is empty, so an unfinished row reads "Sidorov Oleg".
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << (model->index(row, 1).data().toString() + QLatin1Char(' ') +
                 model->index(row, 2).data().toString())
                    .trimmed();
    return rows;
}

// The summary as "participants/finished/not finished/average/median".
QString Figures(const QWidget& window) {
    QStringList figures;
    // The order of the names fixes the order of the fields, e.g. "3/2/1/6,5/6,5" for three
    // participants, two finished, one not, with average and median 6,5.
    for (const char* name : {"Participants", "Finished", "NotFinished", "Average", "Median"})
        figures << Named<QLabel>(&window, QString::fromUtf8(name))->text();
    return figures.join(QLatin1Char('/'));
}

// Typed letter by letter, as the keyboard gives them, Cyrillic too.
void Type(QWidget* box, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void Append(const std::string& path, std::string_view bytes) {
    // The stream is opened in append mode and closed at the end of the statement, so each call
    // adds its bytes to the end of the file and leaves it closed.
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

} // namespace

// The class window on a log that pupils write while it is open.
class ClassWindowTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheLogAsItIsWritten() {
        TempDrive drive;
        const std::string log = drive.Log();
        ClassWindow window({QString::fromStdString(log)});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, EventWait));
        auto* view = Named<QTableView>(&window, QStringLiteral("ClassTable"));
        auto* status = Named<QLabel>(&window, QStringLiteral("LogStatus"));
        // Before anything is written the log file does not exist, and the status label has to say
        // so.
        QVERIFY2(status->text().contains(QStringLiteral("журнала ещё нет")),
                 qPrintable(status->text()));
        SaveScreenshot(&window, QStringLiteral("class-no-log"));

        struct Step {
            const char* what;
            std::function<void()> write;
            QStringList rows;
            QString figures;
        };
        // Written beside the log and then renamed onto it, so the window sees the file replaced
        // whole rather than rewritten in place.
        const std::string other = drive.Root() + "/other.log";
        const std::vector<Step> steps = {
            {"a registration",
             [&] { OpenHeader(log, "Ivanov", "Ivan"); },
             {"Ivanov Ivan"},
             "1/0/1/—/—"},
            {"a finish", [&] { AppendScore(log, 7); }, {"Ivanov Ivan 7"}, "1/1/0/7/7"},
            {"a second finish", [&] { AppendScore(log, 8); }, {"Ivanov Ivan 8"}, "1/1/0/8/8"},
            {"two register, one finishes after the other",
             [&] {
                 // Both heads go in before Petrova's score, so the score must land on Petrova's
                 // row although Sidorov's head came after hers.
                 OpenHeader(log, "Petrova", "Olga");
                 OpenHeader(log, "Sidorov", "Oleg");
                 // Averages 8 and 5: (8 + 5) / 2 = 6,5, and with two scores the median is the same
                 // 6,5.
                 Append(log, "\r\nPetrova Olga 5");
             },
             {"Ivanov Ivan 8", "Petrova Olga 5", "Sidorov Oleg"},
             "3/2/1/6,5/6,5"},
            {"a registration cuts the log at a 0E",
             [&] {
                 // The text after the 0E byte must never show as a row; only Kim Ann is added, and
                 // she counts as not finished.
                 Append(log, "\x0e garbage");
                 OpenHeader(log, "Kim", "Ann");
             },
             {"Ivanov Ivan 8", "Petrova Olga 5", "Sidorov Oleg", "Kim Ann"},
             "4/2/2/6,5/6,5"},
            {"the file replaced",
             [&] {
                 // Novak 10 and Lee 3 give an average and median of 6,5, and the earlier rows must
                 // all go.
                 WriteBytes(other, "\r\nNovak Eva 10\r\nLee Bo 3");
                 std::filesystem::rename(other, log);
             },
             {"Novak Eva 10", "Lee Bo 3"},
             "2/2/0/6,5/6,5"},
            {"the file removed", [&] { std::filesystem::remove(log); }, {}, "0/0/0/—/—"},
            {"made again", [&] { OpenHeader(log, "Lee", "Bo"); }, {"Lee Bo"}, "1/0/1/—/—"},
        };
        // Each step is written and then waited for in turn, so a step's expected rows and figures
        // include everything written before it.
        for (const Step& step : steps) {
            const QString what = QString::fromUtf8(step.what);
            QElapsedTimer shown;
            shown.start();
            // A pupil's write is never refused because the window reads the log.
            QCOMPARE(QString::fromStdString(Outcome(step.write)), QStringLiteral("ok"));
            // The QTRY forms poll until EventWait, because the window picks up the change on its
            // own schedule, not at once.
            QTRY_COMPARE_WITH_TIMEOUT(Shown(view), step.rows, EventWait);
            QTRY_COMPARE_WITH_TIMEOUT(Figures(window), step.figures, EventWait);
            // The time from the write to the shown result is logged so that slow updates can be
            // seen in the test output.
            qInfo("%s: shown after %lld ms", step.what, static_cast<long long>(shown.elapsed()));
        }
        // Once a log exists, the status names its path.
        QVERIFY2(status->text().contains(QString::fromStdString(log)), qPrintable(status->text()));
    }

    void aWriterIsNeverRefusedWhileTheWindowLooks() {
        TempDrive drive;
        const std::string log = drive.Log();
        ClassWindow window({QString::fromStdString(log)});
        for (int pupil = 0; pupil < 30; ++pupil) {
            const std::string name = "P" + std::to_string(pupil);
            // Every write happens between two calls to Look, so a registration and a score each
            // follow a read of the log.
            QCOMPARE(QString::fromStdString(Outcome([&] { OpenHeader(log, name, "A"); })),
                     QStringLiteral("ok"));
            window.Look();
            // Scores run from 0 to 10, since pupil % 11 for pupils 0 to 29 never reaches 11.
            QCOMPARE(QString::fromStdString(Outcome([&] { AppendScore(log, pupil % 11); })),
                     QStringLiteral("ok"));
            window.Look();
        }
        // Only the first three fields are compared, because the average and median of these scores
        // do not matter here.
        QCOMPARE(Figures(window).section(QLatin1Char('/'), 0, 2), QStringLiteral("30/30/0"));
    }

    void showsTheLogsDroppedOnIt() {
        TempDrive drive;
        const std::string a = drive.Root() + "/a.log", b = drive.Root() + "/b.log";
        // Lee Bo's head ends with a space and no score, so he is a registered participant who has
        // not finished.
        WriteBytes(a, "\r\nIvanov Ivan 7\r\nLee Bo ");
        WriteBytes(b, "\r\nKim Ann 10");
        ClassWindow window({QString::fromStdString(drive.Log())});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, EventWait));
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                         QUrl::fromLocalFile(QString::fromStdString(b))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        // The drop is sent only after the enter event has been accepted, as a window that refuses
        // the drag never gets the drop.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &drop);

        // Each row names its log in a column of its own; the summary counts the two together.
        auto* view = Named<QTableView>(&window, QStringLiteral("ClassTable"));
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Журнал"));
        QStringList rows;
        // Column 0 holds the log's file name and column 2 the result, so these rows pair each
        // participant with the log it came from.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            rows << view->model()->index(row, 0).data().toString() + QLatin1Char(' ') +
                        view->model()->index(row, 2).data().toString();
        QCOMPARE(rows, (QStringList{"a.log Ivanov Ivan", "a.log Lee Bo", "b.log Kim Ann"}));
        // Scores 7 and 10 from the two logs together give (7 + 10) / 2 = 8,5, with Lee Bo counted
        // among the not finished.
        QCOMPARE(Figures(window), QStringLiteral("3/2/1/8,5/8,5"));
        SaveScreenshot(&window, QStringLiteral("class-two-logs"));
    }

    void sortsAndFiltersFromTheKeyboard() {
        TempDrive drive;
        // Белов Иван 7, Антонов Иван 9, Ева Анна (not finished), in Windows-1251.
        WriteBytes(drive.Log(), "\r\n\xC1\xE5\xEB\xEE\xE2 \xC8\xE2\xE0\xED 7"
                                "\r\n\xC0\xED\xF2\xEE\xED\xEE\xE2 \xC8\xE2\xE0\xED 9"
                                "\r\n\xC5\xE2\xE0 \xC0\xED\xED\xE0 ");
        ClassWindow window({QString::fromStdString(drive.Log())});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, EventWait));
        auto* view = Named<QTableView>(&window, QStringLiteral("ClassTable"));
        const QStringList logOrder = {"Белов Иван 7", "Антонов Иван 9", "Ева Анна"};
        QCOMPARE(Shown(view), logOrder);
        SaveScreenshot(&window, QStringLiteral("class-window"));
        // The keyboard starts in the name filter.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                  Named<QWidget>(&window, QStringLiteral("NameFilter")), EventWait);

        // Down steps through the columns' orders.
        auto* sorting = Named<QComboBox>(&window, QStringLiteral("Sorting"));
        // The combo box takes the focus itself, so the Down presses below reach it and not the
        // name filter.
        sorting->setFocus();
        struct Case {
            int presses; // Down from the first choice
            QStringList rows;
        };
        const std::vector<Case> cases = {
            {2, {"Антонов Иван 9", "Белов Иван 7", "Ева Анна"}}, // Участник ↑
            {3, {"Ева Анна", "Белов Иван 7", "Антонов Иван 9"}}, // Участник ↓
            {5, {"Антонов Иван 9", "Белов Иван 7", "Ева Анна"}}, // Результат ↓
            {1, {"Ева Анна", "Антонов Иван 9", "Белов Иван 7"}}, // № ↓
        };
        for (const Case& c : cases) {
            // Each case starts again from the first choice, so its press count alone decides the
            // order.
            sorting->setCurrentIndex(0);
            for (int press = 0; press < c.presses; ++press)
                QTest::keyClick(sorting, Qt::Key_Down);
            QCOMPARE(Shown(view), c.rows);
        }
        auto* filter = Named<QLineEdit>(&window, QStringLiteral("NameFilter"));
        Type(filter, QStringLiteral("иван"));
        // The filter ignores case, since the lower-case "иван" matches "Иван"; the order chosen
        // last, № ↓, is kept.
        QCOMPARE(Shown(view), (QStringList{"Антонов Иван 9", "Белов Иван 7"})); // still by № ↓
        // Typed after "иван", this makes the filter "иванов", which no row's name contains.
        Type(filter, QStringLiteral("ов"));
        QCOMPARE(Shown(view), QStringList());
        filter->clear();
        QCOMPARE(Shown(view).size(), 3);
        // The table takes the keyboard, and a screen reader knows what it is.
        // Tab goes in the order seen, from the filter.
        filter->setFocus();
        // Each Tab must land on the next of these names, in the order they appear on screen.
        for (const char* next :
             {"Sorting", "OpenButton", "SaveButton", "SpreadsheetButton", "ClassTable"})
            QCOMPARE(PressTab()->objectName(), QString::fromUtf8(next));
        QCOMPARE(view->accessibleName(), QStringLiteral("Результаты участников"));
        // Ctrl+C copies the row the keyboard is on, its cells as a spreadsheet pastes them.
        // The first row is current once the table has the keys.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The sort is still № ↓ after the filter is cleared, so Down moves from Ева Анна to the
        // second row, Антонов Иван, log number 2; its cells are joined by tabs with a tab at the
        // end.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("2\tАнтонов Иван\t9\t90%\t9\t"));
    }
};

QTEST_MAIN(ClassWindowTest)
#include "ClassWindowTest.moc"
