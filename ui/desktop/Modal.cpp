#include "ui/desktop/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

class KeysBack : public QObject {
public:
    KeysBack(QWidget& dialog, QWidget& owner) : QObject(&dialog), owner_(&owner) {
        dialog.installEventFilter(this);
    }

protected:
    // The window system is asked to take the dialog off the screen before the hide event, so
    // the owner's activation comes after it. A hide from the window system (a minimise) is
    // none of the program's.
    //
    // The owner asks for the keys also when Qt counts it active still: the window system may
    // have given them to the dialog (a click on its button) without Qt having heard yet, and
    // with no window manager nothing else takes them from the unmapped dialog. Only a third
    // window, which has them by the participant's choice, keeps them.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || event->spontaneous())
            return false;
        const QWidget* active = QApplication::activeWindow();
        if (owner_ && owner_->isVisible() && (!active || active == watched || active == owner_))
            owner_->activateWindow();
        return false;
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

void ReturnKeysOnHide(QWidget& dialog, QWidget& owner) {
    new KeysBack(dialog, owner);
}

void RunModal(QDialog& dialog) {
    // A window's own dialog gives the keys back to that window, also when another window had
    // them as the dialog was asked for (a click into a window's menu bar does not always make
    // that window active first).
    QWidget* owner =
        dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    if (owner)
        ReturnKeysOnHide(dialog, *owner);
    dialog.exec();
}
