#include "ui/look/ProgramStyle.h"
#include "tests/ui/UiTest.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

// The application's style changes when the menu bar's overflow icon is read, and nothing else.
class ProgramStyleTest : public QObject {
    Q_OBJECT

    // A menu bar too narrow for its menus, so that its overflow button shows.
    static QImage OverflowingMenuBar(bool* buttonShown) {
        QMenuBar bar;
        for (const char* title : {"Тест", "Справка", "Третье", "Четвёртое"})
            bar.addMenu(QString::fromUtf8(title));
        bar.resize(90, bar.sizeHint().height());
        bar.show();
        if (!QTest::qWaitForWindowExposed(&bar, EventWait))
            return {};
        auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        *buttonShown = button && button->isVisible() && !button->icon().isNull();
        return bar.grab().toImage();
    }

private slots:
    void overflowButtonLooksAsWithTheSystemStyle() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        bool shownBefore = false;
        const QImage before = OverflowingMenuBar(&shownBefore);
        QVERIFY(shownBefore);

        ProgramStyle::Install();
        QVERIFY(dynamic_cast<ProgramStyle*>(QApplication::style()));
        bool shownAfter = false;
        const QImage after = OverflowingMenuBar(&shownAfter);
        QVERIFY(shownAfter);
        QVERIFY(!after.isNull());
        QCOMPARE(after, before);
    }

    // A style chosen with -style or QT_STYLE_OVERRIDE is the base, not the default one.
    void keepsTheChosenStyle() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        ProgramStyle::Install();
        auto* style = dynamic_cast<ProgramStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("windows"));
    }
};

QTEST_MAIN(ProgramStyleTest)
#include "ProgramStyleTest.moc"
