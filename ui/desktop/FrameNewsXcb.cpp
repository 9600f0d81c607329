// X11: a window manager tells the frame it puts around a window in the window's
// _NET_FRAME_EXTENTS property. Qt reads that property again only when it is asked for the
// frame after the property's change, so the change itself is watched here.
#include "ui/desktop/FrameNews.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* Connection() {
    // Another platform of this build (offscreen, Wayland) has no X connection, though the
    // offscreen one answers as X11.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window's property of 32-bit values, up to `longest` of them; none when it is not there.
Owned<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t name, xcb_atom_t type, std::uint32_t longest) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, name, type, 0, longest);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                          &std::free);
    if (reply && (reply->type != type || reply->format != 32))
        reply.reset();
    return reply;
}

// The running window manager lists the property among the hints it supports.
bool Supported(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t hint) {
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    if (!tree)
        return false;
    const auto reply = Property(connection, tree->root, InternAtom(connection, "_NET_SUPPORTED"),
                                XCB_ATOM_ATOM, 4096);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return std::find(atoms, end, hint) != end;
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

QMargins ToldFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    xcb_connection_t* connection = Connection();
    const xcb_window_t id = window.internalWinId();
    if (!handle || !connection || !id)
        return handle ? handle->frameMargins() : QMargins();
    const xcb_atom_t frameExtents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    if (const auto told = Property(connection, id, frameExtents, XCB_ATOM_CARDINAL, 4);
        told && xcb_get_property_value_length(told.get()) == 4 * sizeof(std::uint32_t)) {
        // left, right, top, bottom
        const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(told.get()));
        return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
    }
    return Supported(connection, id, frameExtents) ? QMargins() : handle->frameMargins();
}

void OnFrameNews(QWidget& window, std::function<void()> heard) {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const xcb_atom_t atom = InternAtom(connection, "_NET_FRAME_EXTENTS");
    if (atom != XCB_ATOM_NONE)
        new FrameWatch(window, atom, std::move(heard));
}
