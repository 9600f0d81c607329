#include "ui/Unit2.h"

#include "ui/Unit1.h"
#include "ui/controls/FittedLabel.h"
#include "ui/desktop/ErrorBox.h"
#include "ui/desktop/Frame.h"
#include "ui/desktop/Present.h"
#include "ui/desktop/WindowPlace.h"
#include "ui/look/Look.h"
#include "ui/reader/Accessible.h"
#include "ui/text/LogText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

TForm2* Form2 = nullptr;

namespace {

constexpr QPoint WindowPosition{652, 263};
constexpr QSize ClientSize{260, 128};
constexpr QPoint Label3Position{56, 8};
constexpr QPoint Label1Position{16, 40};
constexpr Place FamPlace{120, 32, 129, 21};
constexpr QPoint Label2Position{16, 64};
constexpr Place NamePlace{120, 64, 129, 21};
constexpr Place Button1Place{88, 96, 75, 25};

QLineEdit* NameBox(const char* objectName, const Place& place, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setGeometry(place.rect());
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(new LogTextValidator(box));
    return box;
}

} // namespace

// A tool window that task bars list while it is the only one shown: a small caption bar with a
// close button only, never resized.
TForm2::TForm2(TestRun& run) : QWidget(nullptr, FrameFlags(WindowFrame::Tool)), run_(run) {
    KeepFrame(*this, WindowFrame::Tool);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Введите данные"));
    ReadAs(*this, QAccessible::Dialog);
    setFont(WindowFont(Font8pt));
    SetBackground(this, palette().color(QPalette::Button));
    setFixedSize(ClientSize);
    new WindowPlace(this, WindowPosition);

    // Created in this order, the focus goes round fam, name, Button1.
    Label3 = TextLabel("Label3", QStringLiteral("Введите верные данные"), Label3Position, this);
    Label3->hide();
    FittedLabel* label1 =
        TextLabel("Label1", QStringLiteral("Введите фамилию:"), Label1Position, this);
    fam = NameBox("fam", FamPlace, this);
    FittedLabel* label2 = TextLabel("Label2", QStringLiteral("Введите имя:"), Label2Position, this);
    name = NameBox("name", NamePlace, this);
    // A screen reader names each box by its label.
    label1->setBuddy(fam);
    label2->setBuddy(name);

    Button1 = new QPushButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(Button1Place.rect());
    // Enter presses the button while it has the focus, and only then: it is no default button
    // of the window, so Enter in a box does nothing.
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    Button1->setFocus();
}

void TForm2::Button1Click() {
    const std::string firstName = ToLogBytes(name->text());
    const std::string surname = ToLogBytes(fam->text());
    if (run_.RegisterParticipant(firstName, surname) == TestRun::Registration::Rejected) {
        Label3->show();
        Announce(this, Label3->text()); // a reader is not told a label that appears
        return;
    }
    ShowInFront(*Form1);
    handedOver_ = true;
    close();
}

// Before the hand-over this is the only window on the screen: closing it ends the program
// rather than leave it running with no window.
void TForm2::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && !handedOver_)
        QCoreApplication::quit();
}
