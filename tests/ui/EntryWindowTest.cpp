/*
 * Tests the entry window (form2), where a participant types a surname and first name, and its
 * hand-over to the quiz window (form1). Each test gets a fresh ProgramWindows from init, which
 * shows form1; StartAndTick then waits for form1's timer to tick once, hide form1 and leave form2
 * active. The tests type or paste into the two boxes, press OK and check the windows' visibility,
 * the focus, the run's fields and the bytes in the log file, which start with "\r\n" and the
 * names, each followed by a space.
 */
#include "tests/support/FileBytes.h"
#include "tests/ui/ProgramWindows.h"
#include "tests/ui/UiTest.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/desktop/ApplicationTitle.h"
#include "ui/look/Look.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringEncoder>
#include <QtTest>

#include <filesystem>
#include <memory>

// The entry window, and the hand-over between it and the quiz window.
class EntryWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;
    // Point into the object held by windows and are reset with it in cleanup, so they must not be
    // used after it.
    TempDrive* drive = nullptr;
    TestRun* run = nullptr;
    TForm1* form1 = nullptr;
    TForm2* form2 = nullptr;

    QLineEdit* Fam() const { return form2->findChild<QLineEdit*>(QStringLiteral("fam")); }
    QLineEdit* Name() const { return form2->findChild<QLineEdit*>(QStringLiteral("name")); }
    QPushButton* OK() const { return form2->findChild<QPushButton*>(QStringLiteral("Button1")); }
    QLabel* Warning() const { return form2->findChild<QLabel*>(QStringLiteral("Label3")); }
    QTimer* Timer1() const { return form1->findChild<QTimer*>(QStringLiteral("Timer1")); }

    void Type(QLineEdit* box, const QString& text) {
        // TabFocusReason is given so the box takes the focus as from the keyboard, which selects
        // its text the way a Tab does.
        box->setFocus(Qt::TabFocusReason);
        // One key event a character, Cyrillic ones too (keyClicks knows only Latin-1 keys).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // After start-up and the first tick: only the entry window is up.
    void StartAndTick() {
        form2->show();
        form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form2, EventWait));
        // Timer1 stops after its single tick, and only then is form1 hidden and form2 left as the
        // only window shown.
        QTRY_VERIFY_WITH_TIMEOUT(!Timer1()->isActive(), EventWait);
        QVERIFY(!form1->isVisible());
    }

private slots:
    void init() {
        // A new set of windows and a new drive for every test function, so no test sees another's
        // log or focus.
        windows = std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Running, true);
        drive = &windows->drive;
        run = &windows->run;
        form1 = windows->form1.get();
        form2 = windows->form2.get();
        form1->show();
    }
    void cleanup() { windows.reset(); }

    void timerStartsWithTheQuizWindowAndTicksOnce() {
        QCOMPARE(Timer1()->interval(), 10);
        QVERIFY(Timer1()->isActive());
        QVERIFY(form1->isVisible());
        StartAndTick();
        QVERIFY(form2->isVisible());
        QCOMPARE(QApplication::activeWindow(), form2);
        // Ten ms is the timer's interval, so fifty ms would let it fire again several times if it
        // were still running.
        QTest::qWait(50);
        QVERIFY(!Timer1()->isActive());
        QVERIFY(!form1->isVisible());
    }

    void layoutFollowsTheTable() {
        StartAndTick();
        QCOMPARE(form2->windowTitle(), QStringLiteral("Введите данные"));
        QCOMPARE(form2->size(), QSize(260, 128));
        QCOMPARE(form2->minimumSize(), form2->maximumSize());
        // The position compared is the frame's top left, so the window's decorations are included
        // in it.
        QCOMPARE(form2->frameGeometry().topLeft(), QPoint(652, 263));
        // A window of its own that task bars list, with a close button only.
        QCOMPARE(form2->windowType(), Qt::Window);
        QVERIFY(form2->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!(form2->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The entry window takes as its background the colour form1 uses for buttons.
        QCOMPARE(form2->palette().color(QPalette::Window),
                 form1->palette().color(QPalette::Button));
        const auto at = [this](const char* name) {
            return form2->findChild<QWidget*>(QLatin1String(name))->geometry();
        };
        QCOMPARE(at("Label3").topLeft(), QPoint(56, 8));
        QCOMPARE(at("Label1").topLeft(), QPoint(16, 40));
        QCOMPARE(at("fam"), QRect(120, 32, 129, 21));
        QCOMPARE(at("Label2").topLeft(), QPoint(16, 64));
        QCOMPARE(at("name"), QRect(120, 64, 129, 21));
        QCOMPARE(at("Button1"), QRect(88, 96, 75, 25));
        QCOMPARE(Warning()->text(), QStringLiteral("Введите верные данные"));
        QVERIFY(Warning()->isHidden());
        QCOMPARE(OK()->text(), QStringLiteral("\u041E\u041A"));
        for (QWidget* control : form2->findChildren<QWidget*>())
            QCOMPARE(control->font().pixelSize(), Font8pt);
        QCOMPARE(Fam()->text(), QString());
        QCOMPARE(Name()->echoMode(), QLineEdit::Normal);
        SaveScreenshot(form2, QStringLiteral("Form2"));
    }

    void focusStartsOnTheButtonAndGoesRound() {
        StartAndTick();
        QCOMPARE(QApplication::focusWidget(), OK());
        QCOMPARE(PressTab(), Fam());
        QCOMPARE(PressTab(), Name());
        QCOMPARE(PressTab(), OK());
    }

    // Enter presses OK only while OK has the focus; Escape does nothing.
    void enterAndEscape() {
        StartAndTick();
        Type(Fam(), QStringLiteral("Petrov"));
        Type(Name(), QStringLiteral("Ivan"));
        // Return in the first-name box and Enter in the surname box must not register, since OK
        // does not have the focus there.
        QTest::keyClick(Name(), Qt::Key_Return);
        QTest::keyClick(Fam(), Qt::Key_Enter);
        QTest::keyClick(form2, Qt::Key_Escape);
        QVERIFY(form2->isVisible());
        // Nothing was registered yet, so the log file must not exist.
        QVERIFY(!std::filesystem::exists(drive->Log()));
        OK()->setFocus();
        QTest::keyClick(OK(), Qt::Key_Return);
        QVERIFY(!form2->isVisible());
        QVERIFY(form1->isVisible());
        // The head written is "\r\n", the surname, a space, the first name and a space.
        QVERIFY(FileHolds(drive->Log(), "\r\nPetrov Ivan "));
    }

    void emptyFieldsAreRefused_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("no first name") << "Petrov"
                                       << "";
        QTest::newRow("no surname") << ""
                                    << "Ivan";
    }
    void emptyFieldsAreRefused() {
        QFETCH(QString, surname);
        QFETCH(QString, firstName);
        StartAndTick();
        Type(Fam(), surname);
        Type(Name(), firstName);
        QTest::mouseClick(OK(), Qt::LeftButton);
        QVERIFY(!Warning()->isHidden());
        // After a refusal the focus goes back to OK, so a second Return from the keyboard retries
        // at once.
        QCOMPARE(QApplication::focusWidget(), OK());
        QVERIFY(form2->isVisible());
        QVERIFY(!form1->isVisible());
        QVERIFY(!std::filesystem::exists(drive->Log()));
        QCOMPARE(Fam()->text(), surname);
        // The run keeps what was typed even though the registration was refused.
        QCOMPARE(run->Surname, surname.toStdString());
        QCOMPARE(run->FirstName, firstName.toStdString());
    }

    void acceptedRegistrationHandsOver() {
        StartAndTick();
        // Both boxes are still empty here, so this first click is refused and shows the warning.
        QTest::mouseClick(OK(), Qt::LeftButton); // a warning first; it stays
        Type(Fam(), QStringLiteral(" Петров-Водкин "));
        Type(Name(), QStringLiteral("Анна Мария"));
        QTest::mouseClick(OK(), Qt::LeftButton);
        QVERIFY(!form2->isVisible());
        QVERIFY(form1->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form1, EventWait));
        // A later accepted registration does not hide the warning again.
        QVERIFY(!Warning()->isHidden());
        // Windows-1251, untrimmed.
        QVERIFY(FileHolds(drive->Log(), "\r\n \xCF\xE5\xF2\xF0\xEE\xE2-\xC2\xEE\xE4\xEA\xE8\xED  "
                                        "\xC0\xED\xED\xE0 \xCC\xE0\xF0\xE8\xFF "));
        QVERIFY(form1->isVisible()); // the quiz window stays
    }

    void failedRegistrationStaysForAnotherTry() {
        // A directory at the log's path makes the file impossible to open for writing, so the
        // registration fails.
        std::filesystem::create_directory(drive->Log());
        StartAndTick();
        Type(Fam(), QStringLiteral("Petrov"));
        Type(Name(), QStringLiteral("Ivan"));
        SeenBox box;
        // Set up before the click, so the message box that the click brings up is captured rather
        // than left waiting for an answer.
        RecordNextBox(box);
        QTest::mouseClick(OK(), Qt::LeftButton);
        QCOMPARE(box.title, ApplicationTitle());
        QCOMPARE(box.text, QStringLiteral("File access denied."));
        QVERIFY(form2->isVisible());
        QVERIFY(!form1->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form2, EventWait);
        QCOMPARE(QApplication::focusWidget(), OK());
        // The path the run holds stays the same after the failure.
        QCOMPARE(run->LogPath, "c:\\result.log");

        std::filesystem::remove(drive->Log());
        // The retry appends its whole head after these bytes instead of replacing them or carrying
        // on from them.
        WriteBytes(drive->Log(), "\r\nPetrov Ivan"); // part of a head left by an earlier try
        QTest::keyClick(OK(), Qt::Key_Return);
        QVERIFY(form1->isVisible());
        QVERIFY(FileHolds(drive->Log(), "\r\nPetrov Ivan\r\nPetrov Ivan "));
    }

    void closingTheEntryWindowEndsTheProgram() {
        StartAndTick();
        bool timedOut = false;
        // Both timers run inside exec below: the close fires first, and the second quits the loop
        // only if closing form2 did not end the program within EventWait.
        QTimer::singleShot(0, [this] { form2->close(); });
        QTimer::singleShot(EventWait, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        // The exit code is 0 and the fallback timer never fired, so closing form2 alone ended the
        // event loop.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        // Closing without registering writes no log.
        QVERIFY(!std::filesystem::exists(drive->Log()));
    }

    // Only what Windows-1251 carries, and no control characters: typed or pasted, anything
    // else never enters a box, and what a box shows is what the log receives.
    void boxesTakeOnlyWhatTheLogCarries_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cyrillic and latin") << "Ёжик Ivan-2"
                                            << "Ёжик Ivan-2";
        // Characters outside Windows-1251, such as the emoji here, are dropped while typing, and
        // the rest of the input is kept.
        QTest::newRow("emoji") << "Ivan\U0001F600"
                               << "Ivan";
        QTest::newRow("chinese") << "李"
                                 << "";
        QTest::newRow("greek") << "Ωmega"
                               << "mega";
        QTest::newRow("tab") << "a\tb"
                             << "ab";
        QTest::newRow("tail marker 0E") << QString("a") + QChar(0x0E) + "b"
                                        << "ab";
        // Both characters exist in Windows-1251, so they are kept, unlike the Greek and Chinese
        // letters above.
        QTest::newRow("euro sign and no-break space") << "\u20AC\u00A0x"
                                                      << "\u20AC\u00A0x";
    }
    void boxesTakeOnlyWhatTheLogCarries() {
        QFETCH(QString, input);
        QFETCH(QString, shown);
        StartAndTick();
        Type(Fam(), input);
        QCOMPARE(Fam()->text(), shown);
        // A paste with anything the log cannot carry is refused whole.
        Name()->setFocus();
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(Name(), Qt::Key_V, Qt::ControlModifier);
        // A typed input keeps the characters that the log can carry, but a paste is either taken
        // as it is or not taken at all.
        QCOMPARE(Name()->text(), input == shown ? input : QString());
        // What the boxes show is what the log receives, byte for byte.
        Type(Name(), QStringLiteral("x"));
        const QString surname = Fam()->text(), firstName = Name()->text();
        QTest::mouseClick(OK(), Qt::LeftButton);
        // An empty surname is refused, so no log is written and there is nothing to compare.
        if (surname.isEmpty())
            return;
        // The expected head is built with the log's own encoding, so it matches the boxes' text
        // byte for byte, the euro sign and the no-break space included.
        QStringEncoder cp1251("windows-1251");
        const QByteArray head = "\r\n" + QByteArray(cp1251.encode(surname)) + " " +
                                QByteArray(cp1251.encode(firstName)) + " ";
        QVERIFY(FileHolds(drive->Log(), head.toStdString()));
    }

    void namesOfSpacesOnlyAreNames() {
        StartAndTick();
        Type(Fam(), QStringLiteral("   "));
        Type(Name(), QStringLiteral(" "));
        QTest::mouseClick(OK(), Qt::LeftButton);
        QVERIFY(form1->isVisible());
        // The three-space surname, its separating space, the one-space first name and the final
        // space, with no trimming at any point.
        QVERIFY(FileHolds(drive->Log(), "\r\n   "
                                        " "
                                        " "
                                        " "));
    }

    void aVeryLongSurnameIsWrittenWholeAndQuickly() {
        StartAndTick();
        // Longer than the 32767 characters that a QLineEdit accepts by default, so the box must
        // have had its limit raised.
        const QString longName(100000, QLatin1Char('S'));
        QElapsedTimer clock;
        clock.start();
        Fam()->setFocus();
        QGuiApplication::clipboard()->setText(longName);
        QTest::keyClick(Fam(), Qt::Key_V, Qt::ControlModifier);
        Type(Name(), QStringLiteral("Ivan"));
        QTest::mouseClick(OK(), Qt::LeftButton);
        QVERIFY(form1->isVisible());
        // Still answering: a posted event is handled at once.
        bool handled = false;
        QTimer::singleShot(0, [&] { handled = true; });
        // A zero-delay timer firing within a second shows the event loop is not held up after
        // writing 100000 characters.
        QTRY_VERIFY_WITH_TIMEOUT(handled, 1000);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed()) + " ms"));
        // The whole surname reaches the log, not a truncated part of it.
        QVERIFY(FileHolds(drive->Log(), "\r\n" + std::string(100000, 'S') + " Ivan "));
    }

    void boxesHaveNoLengthLimitAndSelectOnTab() {
        StartAndTick();
        const QString longName(100000, QLatin1Char('S'));
        Fam()->setFocus();
        QGuiApplication::clipboard()->setText(longName);
        QTest::keyClick(Fam(), Qt::Key_V, Qt::ControlModifier);
        // The paste is not cut short, so the box holds all 100000 characters.
        QCOMPARE(Fam()->text(), longName);
        // Entering a box with Tab selects its text; a click only places the caret.
        OK()->setFocus();
        QTest::keyClick(OK(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Fam());
        QCOMPARE(Fam()->selectedText(), longName);
        OK()->setFocus();
        // A click placed inside the box moves only the caret, so no text is selected, unlike the
        // Tab a moment before.
        QTest::mouseClick(Fam(), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!Fam()->hasSelectedText());
    }
};

QTEST_MAIN(EntryWindowTest)
#include "EntryWindowTest.moc"
