#include "ui/WindowPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int SettleMilliseconds = 2000;
constexpr int WatchMilliseconds = 50;
} // namespace

WindowPlace::WindowPlace(QWidget* window, QPoint frameTopLeft, std::optional<QSize> outerSize)
    : QObject(window), window_(window), place_(frameTopLeft), outer_(outerSize) {
    if (outer_)
        window->resize(*outer_);
    window->move(place_);
    window->installEventFilter(this);
    watch_.setInterval(WatchMilliseconds);
    connect(&watch_, &QTimer::timeout, this, [this] {
        Apply();
        if (!Settling())
            watch_.stop();
    });
}

bool WindowPlace::Settling() const {
    return shown_.isValid() && shown_.elapsed() < SettleMilliseconds;
}

bool WindowPlace::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        if (!event->spontaneous()) {
            place_ = window_->frameGeometry().topLeft();
            watch_.stop();
        }
        break;
    case QEvent::Show:
        // Asked for again before the window is mapped, so that the window manager is told
        // the frame's place rather than what Qt last believed of the client's.
        if (!event->spontaneous())
            window_->move(place_);
        shown_.start();
        watch_.start();
        Apply();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (Settling())
            Apply();
        break;
    default:
        break;
    }
    return false;
}

void WindowPlace::Apply() {
    const QWindow* handle = window_->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (!frame.isNull()) {
        known_ = frame;
    } else if (known_ && Settling()) {
        // Hidden before the window manager had framed it, the window can come back with Qt
        // believing it unframed while the window manager frames it again: go by the frame
        // seen before and place the client inside it.
        const QPoint client = place_ + QPoint(known_->left(), known_->top());
        if (window_->pos() != client)
            window_->setGeometry(QRect(client, window_->size()));
        return;
    } else {
        return; // not framed yet, or never: then the window stands where it was put
    }
    if (outer_ && !sized_) {
        sized_ = true;
        window_->resize(*outer_ -
                        QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    }
    if (window_->frameGeometry().topLeft() != place_)
        window_->move(place_);
}
