/*
 * Reads the session's display variables and decides whether to ask for X11; a variable that is
 * unset or empty counts as absent.
 */
#include "platform/SessionDisplay.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Set(const char* value) {
    return value && *value;
}

} // namespace

SessionDisplay CurrentSessionDisplay() {
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"),
            std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")};
}

bool PreferX11(const SessionDisplay& session) {
    // A window system the user chose through QT_QPA_PLATFORM always wins.
    if (Set(session.qtPlatform))
        return false;
    const bool wayland =
        (Set(session.sessionType) && std::strcmp(session.sessionType, "wayland") == 0) ||
        Set(session.waylandDisplay);
    return wayland && Set(session.x11Display);
}
