#include "ui/WindowPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

WindowPlace::WindowPlace(QWidget* window, QPoint frameTopLeft, std::optional<QSize> outerSize)
    : QObject(window), window_(window), place_(frameTopLeft), outer_(outerSize) {
    if (outer_)
        window->resize(*outer_);
    window->move(place_);
    window->installEventFilter(this);
}

namespace {
constexpr int SettleMilliseconds = 1000;
}

bool WindowPlace::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Hide:
        if (!event->spontaneous()) {
            place_ = window_->frameGeometry().topLeft();
            pending_ = true;
        }
        break;
    case QEvent::Show:
        shown_.start();
        Apply();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (pending_ || (shown_.isValid() && shown_.elapsed() < SettleMilliseconds))
            Apply();
        break;
    default:
        break;
    }
    return false;
}

void WindowPlace::Apply() {
    const QWindow* handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull())
        return; // not framed yet, or never: then the window stands where it was put
    if (outer_ && !sized_) {
        sized_ = true;
        window_->resize(*outer_ -
                        QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    }
    pending_ = false;
    if (window_->frameGeometry().topLeft() != place_)
        window_->move(place_);
}
