#include "tests/ui/ProgramWindows.h"
#include "ui/controls/Tile.h"

#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include <memory>

// Run at a scale factor of 2: every window keeps its layout, scaled.
class HighDpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramWindows> windows;

    QWidget* InQuiz(const QString& name) const { return Named(windows->form1.get(), name); }
    // The client's pixels inside the picture's box, as the screen shows them.
    QImage PictureBox() const {
        QWidget* client = InQuiz(QStringLiteral("Client"));
        return client->grab(InQuiz(QStringLiteral("Image1"))->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void init() {
        windows = std::make_unique<ProgramWindows>(ProgramWindows::HandOver::Stopped, true);
        windows->form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows->form1.get(), EventWait));
    }
    void cleanup() { windows.reset(); }

    void scaledTwice() {
        QCOMPARE(windows->form1->devicePixelRatioF(), 2.0);
        QCOMPARE(windows->form1->frameGeometry(), QRect(194, 156, 979, 520));
        QCOMPARE(InQuiz(QStringLiteral("PageControl1"))->geometry(), QRect(24, 56, 593, 361));
        const QImage grab = windows->form1->grab().toImage();
        QCOMPARE(grab.size(), windows->form1->size() * 2);
        SaveScreenshot(windows->form1.get(), QStringLiteral("Form1-2x"));
        windows->form2->show();
        SaveScreenshot(windows->form2.get(), QStringLiteral("Form2-2x"));
        windows->about->Present();
        SaveScreenshot(windows->about.get(), QStringLiteral("AboutBox1-2x"));
    }

    void textsStayInsideTheirControls() {
        const auto fits = [](QWidget* control, const QString& text) {
            return control->fontMetrics().horizontalAdvance(text) < control->width();
        };
        auto* finish = qobject_cast<QPushButton*>(InQuiz(QStringLiteral("Button1")));
        QVERIFY(fits(finish, finish->text()));
        auto* ok = windows->form2->findChild<QPushButton*>(QStringLiteral("Button1"));
        QVERIFY(fits(ok, ok->text()));
    }

    // The tiles cover the picture exactly: with all of them up no pixel of it shows, and with
    // all of them gone the box shows the picture and nothing else.
    void tilesAndPictureCoverEachOther() {
        const QImage covered = PictureBox();
        QCOMPARE(covered.size(), QSize(257, 337) * 2);
        InQuiz(QStringLiteral("Image1"))->hide();
        QCOMPARE(PictureBox(), covered);
        InQuiz(QStringLiteral("Image1"))->show();
        for (int k = 1; k <= 10; ++k)
            InQuiz(QStringLiteral("Panel%1").arg(k))->hide();
        QCOMPARE(PictureBox(), InQuiz(QStringLiteral("Image1"))
                                   ->grab()
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32));
    }

    // Scaled pixel for pixel: the 16 colours stay 16, with no blends between them.
    void iconIsScaledWithoutBlur() {
        windows->about->Present();
        QWidget* icon = windows->about->findChild<QWidget*>(QStringLiteral("ProgramIcon"));
        const QImage shown = icon->grab().toImage();
        QCOMPARE(shown.size(), QSize(65, 57) * 2);
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        }
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    }
};

QTEST_MAIN(HighDpiTest)
#include "HighDpiTest.moc"
