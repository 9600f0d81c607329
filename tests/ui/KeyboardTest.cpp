// A participant without a mouse: every page reached and every question answered by keys.
#include "quiz/QuestionBank.h"
#include "tests/ui/ProgramWindows.h"
#include "tests/ui/UiTest.h"
#include "ui/Unit1.h"
#include "ui/controls/RadioGroup.h"
#include "ui/desktop/AltKey.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace {

enum class Reach { Click, Arrows, CtrlTab, CtrlShiftTab };
enum class State { Open, Checked, Withdrawn };

QString Name(const char* stem, int k) {
    return QLatin1String(stem) + QString::number(k);
}

} // namespace

Q_DECLARE_METATYPE(TForm1::PageBuilding)
Q_DECLARE_METATYPE(Reach)
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;
    TForm1* form = nullptr;

    void Open(TForm1::PageBuilding building) {
        windows =
            std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Stopped, false, building);
        form = windows->form1.get();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form, EventWait));
    }

    QTabWidget* Pages() const { return Named<QTabWidget>(form, QStringLiteral("PageControl1")); }
    QTabBar* Tabs() const { return Pages()->tabBar(); }
    RadioGroup* Group(int k) const { return Named<RadioGroup>(form, Name("RadioGroup", k)); }
    QPushButton* Finish() const { return Named<QPushButton>(form, QStringLiteral("Button1")); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // Where the focus is, for a failure's message.
    static QByteArray Where() {
        QWidget* focused = Focused();
        if (!focused)
            return "nowhere";
        QWidget* parent = focused->parentWidget();
        return QByteArray(focused->metaObject()->className()) + ' ' +
               focused->objectName().toUtf8() + " in " +
               (parent ? parent->objectName().toUtf8() : QByteArray("no parent"));
    }

    // Brings page k to the front as a participant does, from the page shown before.
    void Bring(int k, Reach reach) {
        switch (reach) {
        case Reach::Click:
            QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(k - 1).center());
            QCOMPARE(Focused(), Tabs());
            break;
        case Reach::Arrows:
            Tabs()->setFocus(Qt::TabFocusReason);
            while (Tabs()->currentIndex() < k - 1)
                QTest::keyClick(Tabs(), Qt::Key_Right);
            break;
        case Reach::CtrlTab:
            while (Pages()->currentIndex() < k - 1)
                QTest::keyClick(Focused(), Qt::Key_Tab, Qt::ControlModifier);
            Tabs()->setFocus(Qt::TabFocusReason);
            break;
        case Reach::CtrlShiftTab:
            while (Pages()->currentIndex() > k - 1)
                QTest::keyClick(Focused(), Qt::Key_Backtab,
                                Qt::ControlModifier | Qt::ShiftModifier);
            Tabs()->setFocus(Qt::TabFocusReason);
            break;
        }
        QCOMPARE(Pages()->currentIndex(), k - 1);
    }

private slots:
    // As the program does at start, once.
    void initTestCase() { InstallAltKey(); }
    void cleanup() { windows.reset(); }

    // On every page, from the tab row: Tab to the question's one stop (its first answer while
    // nothing is checked, else the checked one, none once withdrawn), to the finish button and
    // back to the tab row; Shift+Tab the other way round.
    void tabOrderOnEveryPage_data() {
        QTest::addColumn<TForm1::PageBuilding>("building");
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<State>("state");
        const std::pair<const char*, TForm1::PageBuilding> buildings[] = {
            {"pages with the window", TForm1::PageBuilding::WithTheWindow},
            {"pages made later", TForm1::PageBuilding::AfterTheEntryWindow}};
        const std::pair<const char*, Reach> reaches[] = {
            {"click", Reach::Click}, {"arrows", Reach::Arrows}, {"ctrl+tab", Reach::CtrlTab}};
        const std::pair<const char*, State> states[] = {
            {"open", State::Open}, {"checked", State::Checked}, {"withdrawn", State::Withdrawn}};
        for (const auto& [buildingName, building] : buildings)
            for (const auto& [reachName, reach] : reaches)
                for (const auto& [stateName, state] : states)
                    QTest::addRow("%s, %s, %s", buildingName, reachName, stateName)
                        << building << reach << state;
    }
    void tabOrderOnEveryPage() {
        QFETCH(TForm1::PageBuilding, building);
        QFETCH(Reach, reach);
        QFETCH(State, state);
        Open(building);
        for (int k = 1; k <= QuestionCount; ++k) {
            const QByteArray page = "page " + QByteArray::number(k);
            Bring(k, reach);
            const int right = QuestionByNumber(k).rightAnswer;
            if (state != State::Open) {
                const int index = state == State::Checked ? right : (right + 1) % 3;
                QTest::mouseClick(Group(k)->Button(index), Qt::LeftButton, {},
                                  QPoint(8, Group(k)->Button(index)->height() / 2));
                Tabs()->setFocus(Qt::TabFocusReason);
            }
            QWidget* stop = nullptr;
            if (state == State::Open)
                stop = Group(k)->Button(0);
            if (state == State::Checked)
                stop = Group(k)->Button(right);

            QTest::keyClick(Focused(), Qt::Key_Tab);
            if (stop) {
                QVERIFY2(Focused() == stop, page + ": " + Where());
                QCOMPARE(Group(k)->ItemIndex(), state == State::Open ? -1 : right);
                QTest::keyClick(Focused(), Qt::Key_Tab);
            }
            QVERIFY2(Focused() == Finish(), page + ": " + Where());
            QTest::keyClick(Focused(), Qt::Key_Tab);
            QVERIFY2(Focused() == Tabs(), page + ": " + Where());
            QTest::keyClick(Focused(), Qt::Key_Backtab);
            QVERIFY2(Focused() == Finish(), page + ": " + Where());
            QTest::keyClick(Focused(), Qt::Key_Backtab);
            QVERIFY2(Focused() == (stop ? stop : Tabs()), page + ": " + Where());
        }
    }

    // An open question answered by keys alone: Tab to its first answer, then Space, or an
    // arrow key and Space, checks an answer and runs the question's judgement once.
    void answeredByKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("tileGone");
        QTest::addColumn<bool>("groupGone");
        QTest::addColumn<bool>("focusOnTabs");
        // Question 2: answer 0 is right.
        QTest::newRow("space on the first")
            << QList<int>{Qt::Key_Space} << 0 << true << false << false;
        QTest::newRow("down moves, checks nothing")
            << QList<int>{Qt::Key_Down} << -1 << false << false << false;
        QTest::newRow("down and space: wrong")
            << QList<int>{Qt::Key_Down, Qt::Key_Space} << 1 << false << true << true;
        QTest::newRow("space, then down: right, then wrong")
            << QList<int>{Qt::Key_Space, Qt::Key_Down} << 1 << true << true << true;
    }
    void answeredByKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, checked);
        QFETCH(bool, tileGone);
        QFETCH(bool, groupGone);
        QFETCH(bool, focusOnTabs);
        Open(TForm1::PageBuilding::AfterTheEntryWindow);
        Bring(2, Reach::Arrows);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCOMPARE(Focused(), Group(2)->Button(0));
        for (int key : keys)
            QTest::keyClick(Focused(), Qt::Key(key));
        QCOMPARE(Group(2)->ItemIndex(), checked);
        QCOMPARE(Named<QWidget>(form, QStringLiteral("Panel2"))->isHidden(), tileGone);
        QCOMPARE(Group(2)->isHidden(), groupGone);
        QCOMPARE(windows->run.CorrectAnswers, tileGone ? 1 : 0);
        if (focusOnTabs)
            QCOMPARE(Focused(), Tabs());
        // Nothing of it leaves a key that finishes the test.
        QTest::keyClick(Focused(), Qt::Key_Space);
        QTest::keyClick(Focused(), Qt::Key_Return);
        QVERIFY(Named<QWidget>(form, QStringLiteral("Label13"))->isHidden());
    }

    // A withdrawn question's page reached from the page beside it with the focus on that page's
    // first answer (or, by the arrows, on the tab row): the tab row has the focus, and Space,
    // Enter and the keypad's Enter there finish nothing. On every page, every way.
    void withdrawnPageLeavesTheKeysOnTheTabRow_data() {
        QTest::addColumn<Reach>("reach");
        QTest::newRow("ctrl+tab") << Reach::CtrlTab;
        QTest::newRow("ctrl+shift+tab") << Reach::CtrlShiftTab;
        QTest::newRow("tab click") << Reach::Click;
        QTest::newRow("arrows") << Reach::Arrows;
    }
    void withdrawnPageLeavesTheKeysOnTheTabRow() {
        QFETCH(Reach, reach);
        for (int k = 1; k <= QuestionCount; ++k) {
            // Ctrl+Tab and Ctrl+Shift+Tab go round from one end of the row to the other; the
            // arrows stop there, so the first page is reached from the second.
            const bool forward = reach == Reach::CtrlTab || reach == Reach::Click ||
                                 (reach == Reach::Arrows && k > 1);
            const int from = forward ? (k == 1 ? QuestionCount : k - 1) : k % QuestionCount + 1;
            const QByteArray page = "page " + QByteArray::number(k);
            Open(TForm1::PageBuilding::AfterTheEntryWindow);
            Bring(k, Reach::Click);
            const int wrong = (QuestionByNumber(k).rightAnswer + 1) % 3;
            ClickMark(Group(k)->Button(wrong));
            QVERIFY2(Group(k)->isHidden(), page);
            QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(from - 1).center());
            if (reach != Reach::Arrows) {
                QCOMPARE(PressTab(), Group(from)->Button(0));
            }
            switch (reach) {
            case Reach::CtrlTab:
                QTest::keyClick(Focused(), Qt::Key_Tab, Qt::ControlModifier);
                break;
            case Reach::CtrlShiftTab:
                QTest::keyClick(Focused(), Qt::Key_Backtab,
                                Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Reach::Click:
                QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(k - 1).center());
                break;
            case Reach::Arrows:
                QTest::keyClick(Focused(), forward ? Qt::Key_Right : Qt::Key_Left);
                break;
            }
            QVERIFY2(Pages()->currentIndex() == k - 1, page);
            QVERIFY2(Focused() == Tabs(), page + ": " + Where());
            QTest::keyClick(Focused(), Qt::Key_Space);
            QTest::keyClick(Focused(), Qt::Key_Return);
            QTest::keyClick(Focused(), Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY2(Named<QWidget>(form, QStringLiteral("Label13"))->isHidden(), page);
            QVERIFY2(Focused() == Tabs(), page + ": " + Where());
        }
    }

    // Enter and the keypad's Enter press the finish button while it has the focus, as Space
    // does; elsewhere in the window they press nothing.
    void enterPressesTheFocusedFinish_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    }
    void enterPressesTheFocusedFinish() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Open(TForm1::PageBuilding::WithTheWindow);
        auto* count = Named<QLabel>(form, QStringLiteral("res"));
        ClickMark(Group(1)->Button(QuestionByNumber(1).rightAnswer));
        QTest::keyClick(Focused(), Qt::Key(key), modifiers); // on the checked answer: nothing
        QVERIFY(count->text().isEmpty());
        QCOMPARE(PressTab(), Finish());
        QTest::keyClick(Focused(), Qt::Key(key), modifiers);
        QCOMPARE(count->text(), QStringLiteral("1"));
        QTest::keyClick(Focused(), Qt::Key(key), modifiers);
        QCOMPARE(windows->run.CorrectAnswers, 1);
        QCOMPARE(count->text(), QStringLiteral("1"));
        QCOMPARE(Focused(), Finish());
    }

    // Alt pressed and released alone gives the menu bar the keys, and again takes them back,
    // also when a key pressed just before it reaches the window only after Alt's shortcut
    // check, as a screen reader's bridge hands keys on.
    void altAloneOpensTheMenuBar_data() {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("menuBarHasTheKeys");
        QTest::newRow("alone") << QStringList{"check alt", "press alt", "release alt"} << true;
        QTest::newRow("after a key handed on late")
            << QStringList{"check alt", "press right", "release right", "press alt", "release alt"}
            << true;
        QTest::newRow("with another key")
            << QStringList{"check alt", "press alt", "press right", "release right", "release alt"}
            << false;
    }
    void altAloneOpensTheMenuBar() {
        QFETCH(QStringList, events);
        QFETCH(bool, menuBarHasTheKeys);
        Open(TForm1::PageBuilding::WithTheWindow);
        Tabs()->setFocus(Qt::TabFocusReason);
        // As the window system delivers them: to the window, which hands them to the focus.
        const auto deliver = [this](const QString& what) {
            const bool alt = what.endsWith(QLatin1String("alt"));
            const Qt::Key key = alt ? Qt::Key_Alt : Qt::Key_Right;
            QEvent::Type type = QEvent::ShortcutOverride;
            if (what.startsWith(QLatin1String("press")))
                type = QEvent::KeyPress;
            if (what.startsWith(QLatin1String("release")))
                type = QEvent::KeyRelease;
            // Alt's own modifier is on while it is down, and counted once by QKeyEvent.
            const Qt::KeyboardModifiers held =
                alt && type == QEvent::KeyRelease ? Qt::AltModifier : Qt::NoModifier;
            QKeyEvent event(type, key, held);
            QCoreApplication::sendEvent(form->windowHandle(), &event);
        };
        for (const QString& what : events)
            deliver(what);
        QCOMPARE(Focused() == form->menuBar(), menuBarHasTheKeys);
        if (menuBarHasTheKeys) {
            for (const char* what : {"check alt", "press alt", "release alt"})
                deliver(QLatin1String(what));
            QCOMPARE(Focused(), Tabs());
        }
    }
};

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
