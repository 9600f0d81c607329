#include "ui/desktop/WindowPlace.h"

#include "ui/desktop/FrameNews.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint FitInto(const QRect& area, QPoint frameTopLeft, QSize outerSize) {
    const int right = area.x() + area.width() - outerSize.width();
    const int bottom = area.y() + area.height() - outerSize.height();
    return {std::max(area.x(), std::min(frameTopLeft.x(), right)),
            std::max(area.y(), std::min(frameTopLeft.y(), bottom))};
}

QPoint CentreOn(const QRect& screen, QSize outerSize) {
    return {screen.x() + std::max(0, (screen.width() - outerSize.width()) / 2),
            screen.y() + std::max(0, (screen.height() - outerSize.height()) / 2)};
}

namespace {

// Asked of the window's handle where there is one: the widget learns of a new frame only with
// its next move, which may come after the window is exposed.
QPoint FramePosition(const QWidget& window, const QMargins& frame) {
    const QWindow* handle = window.windowHandle();
    const QPoint client = handle ? handle->geometry().topLeft() : window.geometry().topLeft();
    return client - QPoint(frame.left(), frame.top());
}

// What the frame adds to the client's size.
QSize FrameSize(const QMargins& frame) {
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

} // namespace

WindowPlace::WindowPlace(QWidget* window, QPoint frameTopLeft, std::optional<QSize> outerSize)
    : QObject(window), window_(window), place_(frameTopLeft), outer_(outerSize) {
    if (outer_)
        window->resize(*outer_);
    window->move(frameTopLeft);
    Watch();
}

WindowPlace::WindowPlace(QWidget* window, Where) : QObject(window), window_(window) {
    Watch();
}

void WindowPlace::Watch() {
    window_->installEventFilter(this);
    // A window manager may frame the window after it is exposed and without moving its client:
    // then only the news of the frame tells.
    OnFrameNews(*window_, [this] { TakeFrame(); });
}

void WindowPlace::TakeFrame() {
    if (awaitingFrame_ && window_->isVisible() && !ToldFrame(*window_).isNull()) {
        awaitingFrame_ = false;
        Place();
    }
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous shows and hides come from the window system (a minimise and restore): the
    // window stays where it is.
    if (event->spontaneous() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        return false;
    // The window's handle is watched for its exposure alone.
    if ((watched == window_) == (event->type() == QEvent::Expose))
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped, so that the window manager is told the place.
        awaitingFrame_ = ToldFrame(*window_).isNull();
        Place();
        // A window shown again may be framed as it was, and then neither moves nor resizes:
        // its exposure tells when the window manager has framed and mapped it.
        if (QWindow* handle = window_->windowHandle())
            handle->installEventFilter(this);
        break;
    case QEvent::Hide:
        // Not read now: Qt unmaps the window before the hide event comes, so its frame may be
        // gone already, and a frame read before the window system has reported the client's
        // place in it would put the window off by the frame.
        place_ = placed_;
        awaitingFrame_ = false;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!window_->isVisible())
            break;
        if (!event->spontaneous()) {
            if (event->type() == QEvent::Move)
                placed_ = window_->pos(); // moved by the program
        } else if (window_->windowHandle()->isExposed()) {
            // From the window system, with the client's place. Taken once the window is
            // mapped, and so framed: a place told before may be the client's before framing.
            placed_ = FramePosition(*window_, ToldFrame(*window_));
        }
        [[fallthrough]];
    case QEvent::Expose:
        TakeFrame();
        break;
    default:
        break;
    }
    return false;
}

QSize WindowPlace::OuterSize() const {
    return window_->size() + FrameSize(ToldFrame(*window_));
}

void WindowPlace::Place() {
    const QMargins frame = ToldFrame(*window_);
    if (outer_) {
        const QSize client = *outer_ - FrameSize(frame);
        if (window_->size() != client)
            window_->resize(client);
    }
    const QScreen* screen = window_->screen();
    const QSize outer = OuterSize();
    QPoint place = place_ ? *place_ : CentreOn(screen->geometry(), outer);
    place = FitInto(screen->availableGeometry(), place, outer);
    // Placed by the program: a dialog is then not centred over its parent on showing.
    window_->setAttribute(Qt::WA_Moved);
    if (FramePosition(*window_, frame) != place) {
        if (frame.isNull()) {
            window_->move(place);
        } else {
            // The client's place inside the known frame: exact, whatever the widget last heard.
            window_->setGeometry(QRect(place + QPoint(frame.left(), frame.top()), window_->size()));
        }
    }
    // After the request, which the widget tells as its move by the frame it last heard of.
    placed_ = place;
}
