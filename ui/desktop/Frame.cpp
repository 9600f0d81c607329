#include "ui/desktop/Frame.h"

#include <QEvent>
#include <QWidget>

namespace {

// A native window is made at the first showing, and anew after it is destroyed: each gets the
// frame before it is shown.
class FrameKeeper : public QObject {
public:
    FrameKeeper(QWidget& window, WindowFrame frame) : QObject(&window), frame_(frame) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange) {
            if (const WId id = static_cast<QWidget*>(watched)->internalWinId())
                SetWindowFrame(static_cast<std::uintptr_t>(id), frame_);
        }
        return false;
    }

private:
    WindowFrame frame_;
};

} // namespace

Qt::WindowFlags FrameFlags(WindowFrame frame) {
    // On Windows the fixed-size hint swaps the resizing border for a dialog's; elsewhere the
    // fixed size alone tells the window manager.
    const Qt::WindowFlags caption = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    switch (frame) {
    case WindowFrame::Tool:
        // An ordinary window, so that task bars list it while it is the only one shown.
        return Qt::Window | caption;
    case WindowFrame::Dialog:
        return Qt::Dialog | caption;
    }
    return caption;
}

void KeepFrame(QWidget& window, WindowFrame frame) {
    new FrameKeeper(window, frame);
}
