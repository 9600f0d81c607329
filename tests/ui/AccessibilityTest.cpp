#include "quiz/QuestionBank.h"
#include "tests/ui/ProgramWindows.h"
#include "ui/controls/RadioGroup.h"
#include "ui/reader/Accessible.h"
#include "ui/text/QtTexts.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// What a screen reader is told: every control a participant uses has a name to speak. The
// run as a reader hears it, through the real accessibility bus, is tests/a11y; these cases
// cover what that run does not reach.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;

    template <typename T = QWidget> T* In(QWidget* window, const char* name) {
        return Named<T>(window, QLatin1String(name));
    }
    static QString Spoken(QObject* object, QAccessible::Text what = QAccessible::Name) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(what) : QStringLiteral("(no interface)");
    }

private slots:
    // As the program does at start, once.
    void initTestCase() {
        InstallQtTexts();
        InstallAccessibility();
    }
    void init() {
        windows = std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Stopped, true);
        windows->form1->show();
        windows->form2->show();
    }
    void cleanup() { windows.reset(); }

    void quizWindowSpeaks() {
        TForm1* form = windows->form1.get();
        auto* pages = In<QTabWidget>(form, "PageControl1");
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pages->tabBar());
        QVERIFY(tabs);
        // The tabs alone: a tab's place is counted among the ten.
        QCOMPARE(tabs->childCount(), QuestionCount);
        // Arriving at a tab, a reader says what is left of its question, and the question.
        for (int k = 1; k <= QuestionCount; ++k) {
            QAccessibleInterface* tab = tabs->child(k - 1);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tabs->indexOfChild(tab), k - 1);
            QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Вопрос %1").arg(k));
            QCOMPARE(tab->text(QAccessible::Description),
                     QStringLiteral("Не отвечен. ") +
                         QString::fromUtf8(QuestionByNumber(k).question.data()));
        }
        // A row too narrow for its tabs shows its scroll arrows, which come after the tabs.
        pages->resize(120, pages->height());
        QTRY_COMPARE_WITH_TIMEOUT(tabs->childCount(), QuestionCount + 2, EventWait);
        QCOMPARE(tabs->child(QuestionCount)->text(QAccessible::Name),
                 QStringLiteral("Прокрутить влево"));
        QCOMPARE(tabs->child(QuestionCount + 1)->text(QAccessible::Name),
                 QStringLiteral("Прокрутить вправо"));
        QCOMPARE(tabs->indexOfChild(tabs->child(QuestionCount + 1)), QuestionCount + 1);

        const char* labels[] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                                "Label6", "Label7", "Label8", "Label9", "Label11"};
        for (int k = 1; k <= QuestionCount; ++k) {
            QCOMPARE(Spoken(In(form, labels[k - 1])),
                     QString::fromUtf8(QuestionByNumber(k).question.data()));
            auto* group = In<RadioGroup>(form, qPrintable(QStringLiteral("RadioGroup%1").arg(k)));
            for (int a = 0; a < AnswerCount; ++a) {
                const QString answer = QString::fromUtf8(
                    QuestionByNumber(k).answers[static_cast<std::size_t>(a)].data());
                QCOMPARE(Spoken(group->Button(a)), k == 4 ? answer.mid(2) : answer);
            }
        }
        QCOMPARE(Spoken(In(form, "Button1")), QStringLiteral("Закончить тест"));
        QCOMPARE(Spoken(In(form, "Image1"), QAccessible::Description),
                 QStringLiteral("Закрытые плитки: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"));
        QVERIFY(!Spoken(In(form, "Image1")).isEmpty());
    }

    void countAndTilesAreSpoken() {
        TForm1* form = windows->form1.get();
        ClickMark(In<RadioGroup>(form, "RadioGroup1")->Button(0));
        QTest::mouseClick(In(form, "Button1"), Qt::LeftButton);

        auto* res = In<QLabel>(form, "res");
        QCOMPARE(Spoken(res), QStringLiteral("1"));
        QCOMPARE(Spoken(res, QAccessible::Description),
                 QStringLiteral("Количество верных ответов"));
        // The change itself goes out as a name-change event, which the offscreen platform,
        // having no accessibility bridge, drops before any handler sees it.
        QCOMPARE(Spoken(In(form, "Image1"), QAccessible::Description),
                 QStringLiteral("Открытые плитки: 1. Закрытые плитки: 2, 3, 4, 5, 6, 7, 8, 9, 10"));
    }

    // What a sighted participant sees happen to a question is announced: an uncovered tile, a
    // withdrawn question. Nothing of it shows. The question's tab and the picture say what is
    // left.
    void answersAreAnnounced_data() {
        QTest::addColumn<int>("question");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("picture");
        QTest::newRow("right") << 3 << QList<int>{1} << "Верно: плитка 3 открыта."
                               << "Отвечен. "
                               << "Открытые плитки: 3. Закрытые плитки: 1, 2, 4, 5, 6, 7, 8, 9, 10";
        QTest::newRow("wrong") << 2 << QList<int>{2} << "Неверно: вопрос 2 закрыт."
                               << "Закрыт. "
                               << "Закрытые плитки: 1, 3, 4, 5, 6, 7, 8, 9, 10. "
                                  "Плитки закрытых вопросов: 2";
        QTest::newRow("changed after right")
            << 3 << QList<int>{1, 2} << "Вопрос 3 закрыт, верный ответ засчитан."
            << "Закрыт, ответ засчитан. "
            << "Открытые плитки: 3. Закрытые плитки: 1, 2, 4, 5, 6, 7, 8, 9, 10";
    }
    void answersAreAnnounced() {
        QFETCH(int, question);
        QFETCH(QList<int>, answers);
        QFETCH(QString, announced);
        QFETCH(QString, state);
        QFETCH(QString, picture);
        TForm1* form = windows->form1.get();
        auto* pages = In<QTabWidget>(form, "PageControl1");
        pages->setCurrentIndex(question - 1);
        auto* group =
            In<RadioGroup>(form, qPrintable(QStringLiteral("RadioGroup%1").arg(question)));
        for (int answer : answers)
            ClickMark(group->Button(answer));
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(pages->tabBar());
        QCOMPARE(tabs->child(question - 1)->text(QAccessible::Description),
                 state + QString::fromUtf8(QuestionByNumber(question).question.data()));
        QCOMPARE(Spoken(In(form, "Image1"), QAccessible::Description), picture);
        QWidget* announcement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (announcement = form->findChild<QWidget*>(QStringLiteral("Announcement"))), EventWait);
        QTRY_COMPARE_WITH_TIMEOUT(Spoken(announcement), announced, EventWait);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcement)->role(),
                 QAccessible::Notification);
        QCOMPARE(announcement->size(), QSize(0, 0));
    }

    void entryWindowSpeaks() {
        TForm2* form = windows->form2.get();
        QCOMPARE(Spoken(In(form, "fam")), QStringLiteral("Введите фамилию:"));
        QCOMPARE(Spoken(In(form, "name")), QStringLiteral("Введите имя:"));
        QCOMPARE(Spoken(In(form, "Button1")), QStringLiteral("ОК"));
    }

    // The menu a name box opens (the menu key, or a right click) is Qt's own: its commands
    // must reach the reader in Russian too, whichever of Qt's texts they are made from.
    void nameBoxMenuIsRussian() {
        std::unique_ptr<QMenu> menu(
            In<QLineEdit>(windows->form2.get(), "fam")->createStandardContextMenu());
        int commands = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            ++commands;
            QVERIFY2(action->text().contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))),
                     qPrintable(action->text()));
        }
        QVERIFY(commands >= 6);
    }

    void aboutWindowSpeaks() {
        TAboutBox1* about = windows->about.get();
        QCOMPARE(Spoken(In(about, "OKButton")), QStringLiteral("OK"));
        QVERIFY(!Spoken(In(about, "ProductName")).isEmpty());
        QVERIFY(!Spoken(In(about, "ProgramIcon")).isEmpty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
