#include "ui/desktop/Present.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

namespace {

// Watches a hidden window's handle until the window system next shows the window. Shown while
// the program has it hidden, and still so once the X events sent before are handled (a window
// mapped just before the hide has its unmapping among them), the handle gives up its platform
// window, as closing a window does: the window goes from the screen, and showing it makes it
// anew.
class OffTheScreen : public QObject {
public:
    explicit OffTheScreen(QWindow& handle) : QObject(&handle) { handle.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* handle = static_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !handle->isExposed())
            return false;
        if (!handle->isVisible()) {
            // After the exposure is handled, which still draws into the platform window.
            QMetaObject::invokeMethod(
                handle, [handle] { GoOffTheScreen(handle); }, Qt::QueuedConnection);
        }
        handle->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    static void GoOffTheScreen(QPointer<QWindow> handle) {
        QGuiApplication::sync();
        if (!handle || !handle->isExposed() || handle->isVisible())
            return;
        handle->destroy();
        // Outside the handling of an X event Qt leaves the destruction queued: sent now.
        QGuiApplication::sync();
    }
};

} // namespace

void HideWindow(QWidget& window) {
    QWindow* handle = window.windowHandle();
    // Exposed, the window is mapped by the window manager, and the hide unmaps it.
    const bool mapped = handle && handle->isExposed();
    window.hide();
    if (handle && !mapped)
        new OffTheScreen(*handle);
}
