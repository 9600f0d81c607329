/*
 * Qt Test cases for the Help menu of the quiz's main form: action N4 opens the About window and N5
 * the instructions box. Each case gets fresh windows from ProgramWindows in init and shows the
 * form, waiting until it is exposed. cleanup drops the windows, so nothing carries from one case
 * to the next. The About cases check its fixed size, layout, colours, focus, first placement,
 * reuse and keys. The instructions case runs once per way of closing the box and records it
 * through RecordNextBox.
 */
#include "tests/ui/ProgramWindows.h"
#include "tests/ui/UiTest.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/controls/RadioGroup.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <memory>

// The Help menu: the About window and the instructions message.
class AboutWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;
    // Set in init from windows and valid only until cleanup resets it.
    TForm1* form = nullptr;
    TAboutBox1* about = nullptr;

    // Triggers the menu action found by object name, the same path a click on the menu item takes.
    void Choose(const char* command) {
        form->findChild<QAction*>(QLatin1String(command))->trigger();
    }
    QPushButton* OKButton() const {
        return about->findChild<QPushButton*>(QStringLiteral("OKButton"));
    }

    // Counts shown top-level TAboutBox1 windows, so a second About window would be told apart from
    // the reused one.
    int VisibleAboutWindows() const {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<TAboutBox1*>(window) && window->isVisible();
        return count;
    }

private slots:
    void init() {
        windows = std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Stopped, false);
        form = windows->form1.get();
        about = windows->about.get();
        form->show();
        // Waiting for exposure makes geometry and focus real before a case starts.
        QVERIFY(QTest::qWaitForWindowExposed(form, EventWait));
    }
    void cleanup() { windows.reset(); }

    void aboutWindowLayout() {
        QVERIFY(!about->isVisible());
        // About starts hidden and appears only through N4.
        Choose("N4");
        QVERIFY(QTest::qWaitForWindowExposed(about, EventWait));
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->size(), QSize(298, 213));
        // Equal minimum and maximum sizes mean the window cannot be resized from 298 by 213.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The About background must equal the main form's button-face colour.
        QCOMPARE(about->palette().color(QPalette::Window), form->palette().color(QPalette::Button));

        const auto place = [this](const char* name) {
            return about->findChild<QWidget*>(QLatin1String(name))->geometry();
        };
        QCOMPARE(place("Panel1"), QRect(8, 8, 281, 161));
        QCOMPARE(place("ProgramIcon"), QRect(8, 8, 65, 57));
        QCOMPARE(place("ProductName").topLeft(), QPoint(88, 16));
        QCOMPARE(place("Copyright").topLeft(), QPoint(8, 80));
        QCOMPARE(place("Comments").topLeft(), QPoint(8, 104));
        QCOMPARE(place("Comments").width(), 177);
        QCOMPARE(place("OKButton"), QRect(111, 180, 75, 25));
        QCOMPARE(OKButton()->text(), QStringLiteral("OK"));
        QVERIFY(OKButton()->isDefault());
        for (const char* line : {"ProductName", "Copyright", "Comments"})
            QVERIFY(!about->findChild<QLabel*>(QLatin1String(line))->text().isEmpty());
        auto* comments = about->findChild<QLabel*>(QStringLiteral("Comments"));
        QVERIFY(comments->wordWrap());
        // The wrapped comment text must keep the label's bottom row under 161, the panel's height.
        QVERIFY(place("Comments").bottom() < place("Panel1").height());

        // The OK button is the only control that takes the focus.
        QList<QWidget*> focusable;
        // Every child with a focus policy other than NoFocus is gathered, and only the OK button
        // may remain.
        for (QWidget* child : about->findChildren<QWidget*>())
            if (child->focusPolicy() != Qt::NoFocus)
                focusable << child;
        QCOMPARE(focusable, QList<QWidget*>{OKButton()});
        SaveScreenshot(about, QStringLiteral("AboutBox1"));
    }

    void aboutIsCentredOnceThenKeepsItsPlace() {
        Choose("N4");
        QVERIFY(QTest::qWaitForWindowExposed(about, EventWait));
        const QRect screen = about->screen()->geometry();
        const QSize outer = about->frameGeometry().size();
        // The expected corner is the frame centred on its screen and clamped at 0; e.g. a 1024 by
        // 768 screen and a 306 by 245 frame give (359, 261).
        QCOMPARE(about->frameGeometry().topLeft(),
                 QPoint(std::max(0, (screen.width() - outer.width()) / 2),
                        std::max(0, (screen.height() - outer.height()) / 2)));
        // After a move and OK, the reopened window must still be at (40, 50), so centring happens
        // only the first time.
        about->move(40, 50);
        QTest::mouseClick(OKButton(), Qt::LeftButton);
        QVERIFY(!about->isVisible());
        Choose("N4");
        QVERIFY(about->isVisible());
        QCOMPARE(about->pos(), QPoint(40, 50));
    }

    void aboutIsOneWindowWithoutModality() {
        Choose("N4");
        // A second N4 while About is open must show the same window, not another.
        Choose("N4");
        QCOMPARE(VisibleAboutWindows(), 1);
        QVERIFY(!about->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        // The quiz goes on meanwhile.
        ClickMark(Named<RadioGroup>(form, QStringLiteral("RadioGroup1"))->Button(0));
        // The answer click still takes effect with About open, and the form's Panel1 stays hidden
        // afterwards.
        QVERIFY(form->findChild<QWidget*>(QStringLiteral("Panel1"))->isHidden());
        QVERIFY(about->isVisible());
    }

    void enterClosesTheAboutWindowAndEscapeDoesNot() {
        Choose("N4");
        QWidget* panel = about->findChild<QWidget*>(QStringLiteral("Panel1"));
        // Escape on the panel must leave About open; Return closes it, and so does Enter on the OK
        // button.
        QTest::keyClick(panel, Qt::Key_Escape);
        QVERIFY(about->isVisible());
        QTest::keyClick(panel, Qt::Key_Return);
        QVERIFY(!about->isVisible());
        Choose("N4");
        QTest::keyClick(OKButton(), Qt::Key_Enter);
        QVERIFY(!about->isVisible());
        Choose("N4");
        about->close(); // the title bar's close button
        QVERIFY(!about->isVisible());
        QVERIFY(form->isVisible());
    }

    void instructions_data() {
        QTest::addColumn<int>("key");
        // Each row closes the box a different way; the row named OK button passes 0 instead of a
        // key.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("OK button") << 0;
    }
    void instructions() {
        QFETCH(int, key);
        // The form is placed at a known spot before the box opens, and the box's corner is then
        // expected at (300, 200).
        form->move(10, 20);
        int textWidth = 0, halfScreen = 0;
        QString button;
        SeenBox box;
        // The callback runs while the box is up, reading its label width, half its screen's width
        // and its first button's text; only the Enter row saves a screenshot.
        RecordNextBox(box, key, [&](QMessageBox* up) {
            textWidth = up->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->width();
            halfScreen = up->screen()->geometry().width() / 2;
            button = up->buttons().first()->text();
            if (QTest::currentDataTag() == QLatin1String("Enter"))
                SaveScreenshot(up, QStringLiteral("Instructions"));
        });
        Choose("N5");
        // Once N5 returns, the box is gone and no modal widget is left.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(box.title, QStringLiteral("Information"));
        QCOMPARE(box.text,
                 QStringLiteral("Будьте внимательны при выборе варианта ответа! Повторный "
                                "выбор ответа на вопрос недоступен!"));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.corner, QPoint(300, 200));
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(button, QStringLiteral("OK"));
        // The message label may be at most half the screen wide; on failure the real width is
        // printed.
        QVERIFY2(textWidth <= halfScreen, qPrintable(QString::number(textWidth)));
    }
};

// Expands to a main that builds the Qt application and runs every private slot above as a test
// case.
QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
