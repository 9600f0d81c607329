/*
 * Builds the About window: a fixed-size, non-modal dialog with a bevelled panel holding the
 * program icon and three text labels, and an OK button below it. Its place is kept by a
 * WindowPlace that centres it on the screen. When it has a parent, hiding it hands the keys back
 * to that parent. Present shows it in front and gives OK the focus, OK closes it, and a bare
 * Escape is swallowed, so only OK, Enter or the caption bar close it.
 */
#include "ui/Unit3.h"

#include "ui/controls/FittedLabel.h"
#include "ui/controls/Picture.h"
#include "ui/controls/Tile.h"
#include "ui/desktop/ErrorBox.h"
#include "ui/desktop/Frame.h"
#include "ui/desktop/Modal.h"
#include "ui/desktop/Present.h"
#include "ui/desktop/WindowPlace.h"
#include "ui/look/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TAboutBox1* AboutBox1 = nullptr;

namespace {

constexpr QSize ClientSize{298, 213};
constexpr Place Panel1Place{8, 8, 281, 161};
constexpr Place ProgramIconPlace{8, 8, 65, 57};
constexpr QPoint ProductNamePosition{88, 16};
constexpr QPoint CopyrightPosition{8, 80};
constexpr Place CommentsPlace{8, 104, 177, 52};
constexpr Place OKButtonPlace{111, 180, 75, 25};

} // namespace

TAboutBox1::TAboutBox1(QWidget* parent) : QDialog(parent, FrameFlags(WindowFrame::Dialog)) {
    KeepFrame(*this, WindowFrame::Dialog);
    setObjectName(QStringLiteral("AboutBox1"));
    setWindowTitle(QStringLiteral("О программе"));
    setFont(WindowFont(Font8pt));
    SetBackground(this, palette().color(QPalette::Button));
    setFixedSize(ClientSize);
    // Left non-modal so the parent window keeps taking input while the About window is open.
    setModal(false);
    new WindowPlace(this, WindowPlace::Where::Centred);
    // Closed, it hands the keys back to the quiz window, also on a desktop with no window
    // manager.
    if (parent)
        ReturnKeysOnHide(*this, *parent);

    auto* panel = new BevelPanel(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(Panel1Place.rect());

    auto* icon = new Picture(QStringLiteral(":/ProgramIcon.bmp"), Picture::Scaling::Pixels, panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(ProgramIconPlace.rect());
    icon->setAccessibleName(QStringLiteral("Значок программы: факел перед зданием с куполом"));

    TextLabel("ProductName", QStringLiteral("Мастерская «Ульмарика»"), ProductNamePosition, panel);
    TextLabel("Copyright", QStringLiteral("Авторы: разработчики Ульмарики, 2026"),
              CopyrightPosition, panel);
    // The comments label alone wraps: its width is fixed here, so when shown FittedLabel keeps
    // that width and gives it the height its lines need.
    QLabel* comments = TextLabel(
        "Comments",
        QStringLiteral("Руководитель: ведущий инженер команды. Тест по сленгу игроков и чатов."),
        CommentsPlace.rect().topLeft(), panel);
    comments->setWordWrap(true);
    comments->setFixedWidth(CommentsPlace.width);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(OKButtonPlace.rect());
    // As the dialog's default button, it is what QDialog presses for Enter, whichever child has
    // the focus.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, Guarded([this] { OKButtonClick(); }));
}

void TAboutBox1::Present() {
    ShowInFront(*this);
    OKButton->setFocus();
}

void TAboutBox1::OKButtonClick() {
    close();
}

// Enter presses the OK button from anywhere; Escape does nothing.
void TAboutBox1::keyPressEvent(QKeyEvent* event) {
    // QDialog would take Escape as a rejection and hide the window; only Escape with no modifier
    // is stopped here, and every other key still reaches QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
