// X11: a window manager tells the frame it puts around a window in the window's
// _NET_FRAME_EXTENTS property. Qt reads that property again only when it is asked for the
// frame after the property's change, so the change itself is watched here.
#include "ui/desktop/FrameNews.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, xcb_atom_t atom, std::function<void()> heard)
        : QObject(&window), window_(window), atom_(atom), heard_(std::move(heard)) {
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        // 0 while the window has no window of the system's, which no event names
        if (change->atom != atom_ || window_.internalWinId() != change->window)
            return false;
        // Qt takes the news in as it handles this event, after its native filters.
        QMetaObject::invokeMethod(this, heard_, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget& window_;
    const xcb_atom_t atom_;
    const std::function<void()> heard_;
};

} // namespace

void OnFrameNews(QWidget& window, std::function<void()> heard) {
    // Another platform of this build (offscreen, Wayland) has no X connection, though the
    // offscreen one answers as X11.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t atom = FrameExtentsAtom(connection);
    if (atom != XCB_ATOM_NONE)
        new FrameWatch(window, atom, std::move(heard));
}
