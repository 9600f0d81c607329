#include "ui/desktop/AltKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace {

// Alt with no other modifier. Whether Alt itself counts among the modifiers differs between a
// key from the window system and one a screen reader's bridge hands on later (its copy counts
// the key's own modifier twice), so that is not asked.
bool IsAlt(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
}

class AltKey : public QObject {
public:
    explicit AltKey(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget)
            return false; // the window system's delivery to a window, before any widget
        // Qt's menu bar, filtering its window, would take this as Alt pressed; here the press
        // itself decides. Kept from every widget it would travel up through.
        if (event->type() == QEvent::ShortcutOverride)
            return !passing_ && IsAlt(event);
        // A key reaches the focus widget first, then its parents.
        if (widget != QApplication::focusWidget())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            armed_ = IsAlt(event) ? widget->window() : nullptr;
            return false;
        case QEvent::KeyRelease:
            if (armed_ && armed_ == widget->window() && IsAlt(event))
                Toggle(*armed_);
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                armed_ = nullptr;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::WindowDeactivate:
            armed_ = nullptr;
            return false;
        default:
            return false;
        }
    }

private:
    // Hands the menu bar the press and the release it judges Alt by, one after the other.
    void Toggle(QWidget& window) {
        QMenuBar* bar = window.findChild<QMenuBar*>();
        if (!bar || !bar->isVisible())
            return;
        // Made with no modifier: a QKeyEvent of the Alt key counts Alt itself among its
        // modifiers then, as a press from the window system does.
        QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        // The menu bar's own filter, as it would be called on the window: public as a QObject's.
        QObject* judge = bar;
        passing_ = true;
        judge->eventFilter(&window, &pressed);
        judge->eventFilter(&window, &released);
        passing_ = false;
    }

    QWidget* armed_ = nullptr;
    bool passing_ = false;
};

} // namespace

void InstallAltKey() {
    qApp->installEventFilter(new AltKey(qApp));
}
