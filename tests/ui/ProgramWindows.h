#pragma once

#include "tests/support/TempDrive.h"
#include "tests/ui/UiTest.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// The program's windows for one test, made in the program's order and reached through the
// same program-wide references, with drive C in a fresh folder.
class ProgramWindows {
public:
    enum class HandOver { Stopped, Running }; // Timer1, which hands over to the entry window

    ProgramWindows(HandOver handOver, bool withEntryWindow,
                   TForm1::PageBuilding building = TForm1::PageBuilding::WithTheWindow) {
        form1 = std::make_unique<TForm1>(run, building);
        if (handOver == HandOver::Stopped)
            form1->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        Form1 = form1.get();
        about = std::make_unique<TAboutBox1>(form1.get());
        AboutBox1 = about.get();
        if (withEntryWindow) {
            form2 = std::make_unique<TForm2>(run);
            Form2 = form2.get();
        }
    }
    ~ProgramWindows() {
        Form2 = nullptr;
        AboutBox1 = nullptr;
        Form1 = nullptr;
        form2.reset();
        about.reset();
        form1.reset();
    }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TempDrive drive;
    TestRun run;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TAboutBox1> about;
    std::unique_ptr<TForm2> form2;
};

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QPoint corner;
    bool seen = false;
};

// Records the next modal message box, looks on with the given check while it is up, then
// closes it: with the key, or with a click on its button when the key is 0.
inline void RecordNextBox(SeenBox& seen, int key = Qt::Key_Return,
                          std::function<void(QMessageBox*)> whileUp = {}) {
    OnNextModal([&seen, key, whileUp](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        seen.modality = box->windowModality();
        seen.corner = box->frameGeometry().topLeft();
        if (whileUp)
            whileUp(box);
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
}
