/*
 * Drives the quiz window the way a participant does and checks what it shows and what it writes.
 * Before each test, init builds a fresh ProgramWindows with Timer1 stopped and no entry window,
 * shows the quiz window and waits until it is active, since the steps depend on keyboard focus.
 * The helpers find controls by object name under that window. ShowPage moves between pages with
 * arrow keys, Perform turns step strings into clicks and key presses, and Hidden lists which
 * questions' tiles or groups are gone. The tests compare the layout with fixed tables and judge
 * answers by the hidden tiles, the withdrawn groups and the count shown on finishing. They also
 * cover the log appends, the error box, focus, the tab row and Exit.
 */
#include "log/ResultLog.h"
#include "quiz/QuestionBank.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/ProgramWindows.h"
#include "tests/ui/UiTest.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/controls/RadioGroup.h"
#include "ui/controls/Tile.h"
#include "ui/desktop/ApplicationTitle.h"
#include "ui/look/Look.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

// Joins a stem and a number, so Name("RadioGroup", 3) gives "RadioGroup3"; the layout test relies
// on this for "TabSheet" names too.
QString Name(const char* stem, int k) {
    return QLatin1String(stem) + QString::number(k);
}

} // namespace

class QuizWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;
    // Shortcuts into the current ProgramWindows, set in init; they point into objects that cleanup
    // destroys, so they are only usable inside a test function.
    TempDrive* drive = nullptr;
    TestRun* run = nullptr;
    TForm1* form = nullptr;

    // Every lookup starts from the quiz window, so a control is found by object name wherever it
    // sits, inside a page or the scroll area.
    template <typename T> T* Find(const QString& name) const { return Named<T>(form, name); }
    QTabWidget* Pages() const { return Find<QTabWidget>(QStringLiteral("PageControl1")); }
    RadioGroup* Group(int k) const { return Find<RadioGroup>(Name("RadioGroup", k)); }
    Tile* Panel(int k) const { return Find<Tile>(Name("Panel", k)); }
    QPushButton* Finish() const { return Find<QPushButton>(QStringLiteral("Button1")); }
    QLabel* Res() const { return Find<QLabel>(QStringLiteral("res")); }
    QLabel* Label13() const { return Find<QLabel>(QStringLiteral("Label13")); }

    // Brings page k to the front the way a participant does: arrow keys on the tab row.
    void ShowPage(int k) {
        QTabBar* bar = Pages()->tabBar();
        // Presses Right or Left according to which side the target lies on, e.g. from page 1 to
        // page 4 (index 0 to 3) three Right presses; the guard of 20 ends the loop if a key press
        // no longer moves the tab.
        for (int guard = 0; guard < 20 && bar->currentIndex() != k - 1; ++guard)
            QTest::keyClick(bar, bar->currentIndex() < k - 1 ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(bar->currentIndex(), k - 1);
    }

    // A click on the answer's radio mark.
    void ClickAnswer(int k, int index, bool twice = false) {
        // The page must be current before the click, or its group's buttons are not on screen to
        // be clicked.
        ShowPage(k);
        ClickMark(Group(k)->Button(index), twice);
    }

    // Steps: "3:1" clicks answer 1 of question 3, "3:1x2" double-clicks it, "3:down" and
    // "3:up" press an arrow key on question 3's focused answer.
    void Perform(const QString& steps) {
        // Empty parts are skipped, so an empty step string does nothing, which is what the "no
        // answers" row depends on.
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = step.split(QLatin1Char(':'));
            // For "3:1x2", parts are "3" and "1x2": only the first character gives the answer
            // index, and the "x2" suffix asks for a double click.
            const int k = parts[0].toInt();
            const QString what = parts[1];
            if (what == QLatin1String("down") || what == QLatin1String("up")) {
                ShowPage(k);
                QWidget* focused = QApplication::focusWidget();
                // An arrow step only works after an earlier click on the same question, since that
                // click is what puts the focus on one of its answers.
                QVERIFY2(focused && focused->parentWidget() == Group(k),
                         qPrintable("no answer of question " + parts[0] + " has the focus"));
                QTest::keyClick(focused, what == QLatin1String("down") ? Qt::Key_Down : Qt::Key_Up);
            } else {
                ClickAnswer(k, what.left(1).toInt(), what.endsWith(QLatin1String("x2")));
            }
        }
    }

    // Gives the numbers of the questions whose control is hidden, ascending and space-separated,
    // e.g. "1 7 9", or an empty string for none. isHidden is used rather than isVisible because
    // groups on pages not in front are never visible, yet they are not hidden.
    static QString Hidden(const std::function<QWidget*(int)>& control) {
        QStringList hidden;
        for (int k = 1; k <= QuestionCount; ++k) {
            if (control(k)->isHidden())
                hidden << QString::number(k);
        }
        return hidden.join(QLatin1Char(' '));
    }

private slots:
    // QtTest calls this before each test function and each data row, so every test starts on page
    // 1 with no answers, no participant and an empty drive.
    void init() {
        // The hand-over to the entry window is the program's start-up, not this window's.
        windows = std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Stopped, false);
        drive = &windows->drive;
        run = &windows->run;
        form = windows->form1.get();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form, EventWait));
    }
    // Destroying ProgramWindows clears the program-wide window references before deleting the
    // windows, so nothing outlives a test.
    void cleanup() { windows.reset(); }

    void layoutFollowsTheTables() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Ульмарика"));
        // The frame geometry includes the title bar and borders, so this checks where the whole
        // window sits, not only its client area.
        QCOMPARE(form->frameGeometry(), QRect(194, 156, 979, 520));
        QCOMPARE(Find<QWidget>(QStringLiteral("Client"))->palette().color(QPalette::Window),
                 QColor(166, 202, 240));
        // The client area's colour, not the menu bar's.
        QCOMPARE(form->menuBar()->palette().color(QPalette::Window),
                 QApplication::palette(form->menuBar()).color(QPalette::Window));
        QCOMPARE(form->font().pixelSize(), Font8pt);
        QCOMPARE(Pages()->geometry(), QRect(24, 56, 593, 361));
        QCOMPARE(Pages()->currentIndex(), 0);
        QCOMPARE(Find<QWidget>(QStringLiteral("Image1"))->geometry(), QRect(680, 64, 257, 337));
        QCOMPARE(Finish()->geometry(), QRect(24, 432, 89, 25));
        QCOMPARE(Finish()->text(), QStringLiteral("Закончить тест"));
        QCOMPARE(Label13()->text(), QStringLiteral("Количество верных ответов:"));
        QCOMPARE(Label13()->pos(), QPoint(144, 432));
        QVERIFY(Label13()->isHidden());
        QCOMPARE(Res()->pos(), QPoint(376, 432));
        QCOMPARE(Res()->text(), QString());
        for (QLabel* label : {Label13(), Res()}) {
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), Font10pt);
        }

        // Each table is indexed by question number minus one. The tiles form two columns of five,
        // at x 680 and 808, and together cover the same area as Image1.
        const QRect tiles[] = {{680, 64, 129, 73},  {680, 136, 129, 65}, {680, 200, 129, 73},
                               {680, 272, 129, 65}, {680, 336, 129, 65}, {808, 64, 129, 73},
                               {808, 136, 129, 65}, {808, 200, 129, 73}, {808, 272, 129, 65},
                               {808, 336, 129, 65}};
        const QRect groups[] = {{48, 56, 441, 257}, {56, 96, 465, 185}, {48, 80, 489, 209},
                                {40, 96, 497, 185}, {40, 88, 505, 193}, {48, 96, 489, 177},
                                {24, 88, 537, 209}, {56, 96, 473, 169}, {32, 80, 521, 217},
                                {16, 48, 521, 217}};
        const QPoint labels[] = {{48, 24},  {152, 32}, {264, 32}, {272, 32}, {256, 32},
                                 {224, 40}, {88, 16},  {176, 40}, {104, 24}, {267, 24}};
        // Question 10's label is Label11, as there is no Label10 in this list.
        const char* labelNames[] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                    "Label6", "Label7", "Label8", "Label9", "Label11"};
        for (int k = 1; k <= QuestionCount; ++k) {
            const Question& q = QuestionByNumber(k);
            const int i = k - 1;
            QCOMPARE(Pages()->tabText(i), BankText(q.pageCaption));
            QCOMPARE(Pages()->widget(i)->objectName(), Name("TabSheet", k));
            QCOMPARE(Panel(k)->geometry(), tiles[i]);
            QCOMPARE(Panel(k)->text(), QString::number(k));
            QCOMPARE(Panel(k)->focusPolicy(), Qt::NoFocus);
            RadioGroup* group = Group(k);
            QCOMPARE(group->parentWidget(), Pages()->widget(i));
            QCOMPARE(group->geometry(), groups[i]);
            QCOMPARE(group->font().pixelSize(), Font12pt);
            QCOMPARE(group->ItemIndex(), -1);
            auto* label = Find<QLabel>(QLatin1String(labelNames[i]));
            QCOMPARE(label->parentWidget(), Pages()->widget(i));
            QCOMPARE(label->text(), BankText(q.question));
            QCOMPARE(label->pos(), labels[i]);
            ShowPage(k); // a label is sized to its text when its page shows it
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(label->font().bold() && label->font().italic());
            QCOMPARE(label->font().pixelSize(), Font12pt);
            // Three rows of equal height, one under the other, none checked.
            for (int a = 0; a < AnswerCount; ++a) {
                QRadioButton* button = group->Button(a);
                QCOMPARE(button->text(), BankText(q.answers[static_cast<std::size_t>(a)]));
                QVERIFY(!button->isChecked());
                QCOMPARE(button->height(), group->Button(0)->height());
                QCOMPARE(button->x(), group->Button(0)->x());
                if (a > 0)
                    QCOMPARE(button->y(), group->Button(a - 1)->geometry().bottom() + 1);
            }
            // The third row must end inside the group, so none of the answers is cut off at the
            // bottom.
            QVERIFY(group->Button(2)->geometry().bottom() < group->height());
        }
        QCOMPARE(Find<QLabel>(QStringLiteral("Label1"))->palette().color(QPalette::WindowText),
                 QColor(Qt::black));
        // Question 4's first answer in the bank begins with three bytes: the two UTF-8 bytes of a
        // middle dot, then a tab. The next check shows that the tab does not reach the button
        // text.
        QCOMPARE(QuestionByNumber(4).answers[0].substr(0, 3), "\u00B7\t");
        QVERIFY(!Group(4)->Button(0)->text().contains(QLatin1Char('\t')));

        QMenuBar* bar = form->menuBar();
        QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
        QStringList menu;
        // Flattens the menu into top-level titles followed by their commands, indented by two
        // spaces, so one string compare checks both the order and the nesting.
        for (QAction* top : bar->actions()) {
            menu << top->text();
            for (QAction* command : top->menu()->actions()) {
                menu << "  " + command->text();
                QVERIFY(command->shortcut().isEmpty());
            }
        }
        QCOMPARE(menu.join(QLatin1Char('|')),
                 QStringLiteral("Тест|  Выход|Справка|  О программе|  Инструкция"));
        // No ampersand remains in any title, so no mnemonic markers were left in the menu texts.
        QVERIFY(!menu.join(QString()).contains(QLatin1Char('&')));

        SaveScreenshot(form, QStringLiteral("Form1-page1"));
        ShowPage(4);
        SaveScreenshot(form, QStringLiteral("Form1-page4"));
    }

    // A client area larger than the window must scroll rather than shrink: the Finish button keeps
    // its place, and both scroll bars appear.
    void smallerClientScrolls() {
        auto* scroll = form->findChild<QScrollArea*>();
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        form->resize(500, 300);
        // The scroll bar appears only after the resize has been handled, hence the wait instead of
        // a direct check.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->horizontalScrollBar()->isVisible(), EventWait);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QCOMPARE(Finish()->geometry(), QRect(24, 432, 89, 25));
    }

    // tilesGone and groupsGone use the format that Hidden returns; count is the exact text
    // expected in res after Finish.
    void answers_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("tilesGone");
        QTest::addColumn<QString>("groupsGone");
        QTest::addColumn<QString>("count");
        QTest::newRow("no answers") << ""
                                    << ""
                                    << ""
                                    << "0";
        QTest::newRow("right keeps the group") << "3:1"
                                               << "3"
                                               << ""
                                               << "1";
        QTest::newRow("right then wrong by mouse") << "3:1 3:0"
                                                   << "3"
                                                   << "3"
                                                   << "1";
        QTest::newRow("right then wrong by arrow key") << "3:1 3:down"
                                                       << "3"
                                                       << "3"
                                                       << "1";
        // Answer 2 is question 10's right one, so pressing Up moves the check to answer 1. The
        // tile stays hidden, the group is withdrawn, and the count keeps the earlier right answer.
        QTest::newRow("arrow up from the right one") << "10:2 10:up"
                                                     << "10"
                                                     << "10"
                                                     << "1";
        QTest::newRow("the checked answer again") << "1:0 1:0"
                                                  << "1"
                                                  << ""
                                                  << "1";
        QTest::newRow("double-click counts once") << "1:0x2"
                                                  << "1"
                                                  << ""
                                                  << "1";
        QTest::newRow("wrong first withdraws") << "1:2"
                                               << ""
                                               << "1"
                                               << "0";
        // Question 5's right answer is 0, so 5:2 withdraws group 5. Question 6's right answer, 1,
        // still counts, even though the row name says the two questions share an answer text.
        QTest::newRow("same text, two questions") << "5:2 6:1"
                                                  << "6"
                                                  << "5"
                                                  << "1";
        QTest::newRow("ten right answers") << "1:0 2:0 3:1 4:2 5:0 6:1 7:2 8:0 9:0 10:2"
                                           << "1 2 3 4 5 6 7 8 9 10"
                                           << ""
                                           << "10";
        // Traced: 9:0, 7:2 and 1:0 are right and hide tiles 9, 7 and 1. 2:1 is wrong first and
        // withdraws group 2. 1:1 changes question 1 a second time and withdraws group 1. That
        // leaves three uncovered tiles.
        QTest::newRow("pages in any order") << "9:0 2:1 7:2 1:0 1:1"
                                            << "1 7 9"
                                            << "1 2"
                                            << "3";
    }
    void answers() {
        QFETCH(QString, steps);
        QFETCH(QString, tilesGone);
        QFETCH(QString, groupsGone);
        QFETCH(QString, count);
        Perform(steps);
        QCOMPARE(Hidden([this](int k) { return Panel(k); }), tilesGone);
        QCOMPARE(Hidden([this](int k) { return Group(k); }), groupsGone);
        QTest::mouseClick(Finish(), Qt::LeftButton);
        QVERIFY(!Label13()->isHidden());
        QCOMPARE(Res()->text(), count);
        // res keeps a fixed height of 16 while its width follows the text; Label13 is sized fully
        // to its text.
        QCOMPARE(Res()->size(), QSize(Res()->sizeHint().width(), 16));
        QCOMPARE(Label13()->size(), Label13()->sizeHint());
        if (QTest::currentDataTag() == QLatin1String("right then wrong by mouse"))
            SaveScreenshot(form, QStringLiteral("Form1-withdrawn"));
        if (QTest::currentDataTag() == QLatin1String("ten right answers"))
            SaveScreenshot(form, QStringLiteral("Form1-uncovered"));
    }

    // Finishing three times writes 0, then 1, then 1 again. Question 1 stays judged, so the counts
    // are appended one after another on the participant's line, giving "011".
    void finishingAppendsEachCount() {
        QCOMPARE(run->RegisterParticipant("Ivan", "Petrov"), TestRun::Registration::Accepted);
        QTest::mouseClick(Finish(), Qt::LeftButton);
        Perform("1:0");
        QTest::mouseClick(Finish(), Qt::LeftButton);
        QTest::mouseClick(Finish(), Qt::LeftButton);
        const auto holds = FileHolds(drive->Log(), "\r\nPetrov Ivan 011");
        QVERIFY2(holds, holds.message());
    }

    // Fifty clicks append fifty zeros to a single line, with none lost or doubled.
    void rapidClicksOnFinish() {
        QCOMPARE(run->RegisterParticipant("Ivan", "Petrov"), TestRun::Registration::Accepted);
        for (int i = 0; i < 50; ++i)
            QTest::mouseClick(Finish(), Qt::LeftButton);
        QCOMPARE(Res()->text(), QStringLiteral("0"));
        QVERIFY(FileHolds(drive->Log(), "\r\nPetrov Ivan " + std::string(50, '0')));
    }

    // However fast and however often the answers are clicked, each question is judged by its
    // first change and its second: the count is the number of uncovered tiles. The clicks also
    // reach withdrawn groups' hidden buttons, as a tool pressing them from outside would.
    void rapidClicksOnAnswers() {
        // Each question first gets its right answer, which hides its tile. A different answer then
        // withdraws its group. The later rounds only click the buttons of groups that are already
        // hidden.
        for (int round = 0; round < 5; ++round) {
            for (int k = 1; k <= QuestionCount; ++k) {
                for (int a : {QuestionByNumber(k).rightAnswer, 0, 1, 2}) {
                    ShowPage(k);
                    ClickMark(Group(k)->Button(a), true);
                }
            }
        }
        QCOMPARE(Hidden([this](int k) { return Panel(k); }),
                 QStringLiteral("1 2 3 4 5 6 7 8 9 10"));
        QCOMPARE(Hidden([this](int k) { return Group(k); }),
                 QStringLiteral("1 2 3 4 5 6 7 8 9 10"));
        // The count is checked on the run object before Finish, so it comes from the clicks and
        // not from finishing.
        QCOMPARE(run->CorrectAnswers, 10);
        QTest::mouseClick(Finish(), Qt::LeftButton);
        QCOMPARE(Res()->text(), QStringLiteral("10"));
    }

    // Without a registered participant, Finish still shows the count but creates no log file and
    // raises no box.
    void finishBeforeRegistrationAppendsNothing() {
        QTest::mouseClick(Finish(), Qt::LeftButton);
        QCOMPARE(Res()->text(), QStringLiteral("0"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!std::filesystem::exists(drive->Log()));
    }

    void failedAppendShowsTheErrorBoxAndKeepsTheCount() {
        QCOMPARE(run->RegisterParticipant("Ivan", "Petrov"), TestRun::Registration::Accepted);
        Perform("2:0");
        // The log file is removed after registration, so the append on Finish fails.
        std::filesystem::remove(drive->Log());
        bool countShown = false;
        SeenBox box;
        // Key 0 closes the box with a click on its button. The check runs while the box is up,
        // which proves the count was shown before the failed write.
        RecordNextBox(box, 0, [&](QMessageBox* up) {
            countShown = !Label13()->isHidden() && Res()->text() == QLatin1String("1");
            SaveScreenshot(up, QStringLiteral("ErrorBox"));
        });
        QTest::mouseClick(Finish(), Qt::LeftButton);
        QCOMPARE(box.title, ApplicationTitle());
        QCOMPARE(box.text, QStringLiteral("File not found."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QVERIFY2(countShown, "the count is shown before the log is written");
        QVERIFY(!Label13()->isHidden());
        QCOMPARE(Res()->text(), QStringLiteral("1"));
        QVERIFY(!std::filesystem::exists(drive->Log()));
    }

    // A question withdrawn with the focus in it leaves the focus on the tab row, whether the
    // wrong answer was clicked or reached with an arrow key.
    void withdrawnQuestionLeavesTheFocusOnTheTabRow_data() {
        // Two ways to withdraw question 1: clicking a wrong answer first, or moving the check off
        // the right answer with Down.
        QTest::addColumn<QString>("steps");
        QTest::newRow("click") << "1:1";
        QTest::newRow("arrow key") << "1:0 1:down";
    }
    void withdrawnQuestionLeavesTheFocusOnTheTabRow() {
        QFETCH(QString, steps);
        Perform(steps);
        QVERIFY(Group(1)->isHidden());
        // Focus goes to the tab bar, not to a hidden control; a Right press there still moves on
        // to page 2.
        QCOMPARE(QApplication::focusWidget(), Pages()->tabBar());
        QTest::keyClick(Pages()->tabBar(), Qt::Key_Right);
        QCOMPARE(Pages()->currentIndex(), 1);
    }

    // All ten tabs in one row, each its caption and a small margin, 18 pixels high; the
    // scroll arrows only once the captions no longer fit.
    void allTabsInSightUntilTheyNoLongerFit() {
        QTabBar* tabs = Pages()->tabBar();
        // The tab bar's scroll arrows are tool buttons among its children, so any visible one
        // means the tabs overflow.
        const auto arrowsShown = [tabs] {
            const auto arrows = tabs->findChildren<QToolButton*>();
            return std::any_of(arrows.begin(), arrows.end(),
                               [](QToolButton* arrow) { return arrow->isVisible(); });
        };
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            QVERIFY2(tabs->rect().contains(tab), qPrintable(tabs->tabText(i)));
            QCOMPARE(tab.height(), 18);
            // Each tab is at most its caption's advance plus 12 pixels, which keeps all ten tabs
            // in one row.
            QVERIFY(tab.width() <= tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + 12);
        }
        QVERIFY(!arrowsShown());
        SaveScreenshot(Pages(), "quiz-tab-row");

        // A larger font makes the captions too wide and brings the arrows. Restoring the font and
        // halving the width brings them back for the other reason.
        tabs->setFont(WindowFont(Font10pt));
        QTRY_VERIFY_WITH_TIMEOUT(arrowsShown(), EventWait);
        tabs->setFont(WindowFont(Font8pt));
        Pages()->resize(Pages()->width() / 2, Pages()->height());
        QTRY_VERIFY_WITH_TIMEOUT(arrowsShown(), EventWait);
    }

    // A press on an answer released outside its row checks nothing and moves no Tab stop:
    // Tab still stops on the checked answer, or on the first while none is checked.
    void pressReleasedElsewhereMovesNoTabStop_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("tabStop"); // an answer of question 1
        QTest::newRow("nothing checked") << QString() << 0;
        QTest::newRow("another checked") << "1:0" << 0;
    }
    void pressReleasedElsewhereMovesNoTabStop() {
        QFETCH(QString, before);
        QFETCH(int, tabStop);
        Perform(before);
        const int checked = Group(1)->ItemIndex();
        QRadioButton* answer = Group(1)->Button(1);
        // Presses on the radio mark itself, 8 pixels in and halfway down. The release 40 pixels up
        // and left, outside the button, lets the press end without a click.
        const QPoint mark(8, answer->height() / 2);
        QTest::mousePress(answer, Qt::LeftButton, {}, mark);
        QTest::mouseRelease(answer, Qt::LeftButton, {}, QPoint(-40, -40));
        QCOMPARE(Group(1)->ItemIndex(), checked);
        QCOMPARE(QApplication::focusWidget(), answer);
        // The Tab order runs from the answer to Finish, then the tab bar, then back into the
        // group, where the stop is the checked answer, or answer 0 if none is checked.
        QCOMPARE(PressTab(), Finish());
        QCOMPARE(PressTab(), Pages()->tabBar());
        QCOMPARE(PressTab(), Group(1)->Button(tabStop));
    }

    // N4 opens the About window, and N2 is the command this test expects to end the program.
    void exitEndsTheProgramAlsoWithTheAboutWindowOpen() {
        form->findChild<QAction*>(QStringLiteral("N4"))->trigger();
        QVERIFY(AboutBox1->isVisible());
        bool timedOut = false;
        // Exit is triggered only once exec is running, so the quit it causes ends this loop. The
        // second timer quits after EventWait and sets timedOut, which is the only way to tell a
        // timeout apart, since exec returns 0 both ways.
        QTimer::singleShot(0,
                           [this] { form->findChild<QAction*>(QStringLiteral("N2"))->trigger(); });
        QTimer::singleShot(EventWait, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(!timedOut, "choosing Exit did not end the event loop");
        QVERIFY(!form->isVisible());
    }
};

// Creates the QApplication and runs the test functions in order, calling init before each and
// cleanup after it.
QTEST_MAIN(QuizWindowTest)
#include "QuizWindowTest.moc"
