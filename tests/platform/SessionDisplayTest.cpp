/*
 * Checks PreferX11 over a table of sessions. Going by the case names, X11 is preferred only when
 * the user has chosen no platform (an empty one counts as none), when the session is Wayland by
 * its type or its Wayland display, and when a non-empty X display is there.
 */
#include "platform/SessionDisplay.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    SessionDisplay session;
    bool x11;
};

const Case cases[] = {
    {"wayland session with xwayland", {nullptr, "wayland", "wayland-0", ":0"}, true},
    {"session type alone names wayland", {nullptr, "wayland", nullptr, ":1"}, true},
    {"wayland display alone names wayland", {nullptr, nullptr, "wayland-1", ":1"}, true},
    {"empty platform counts as unset", {"", "wayland", "wayland-0", ":0"}, true},
    {"the user's platform wins", {"wayland", "wayland", "wayland-0", ":0"}, false},
    {"the user's xcb is left as it is", {"xcb", "wayland", "wayland-0", ":0"}, false},
    {"wayland only runs natively", {nullptr, "wayland", "wayland-0", nullptr}, false},
    {"empty x display counts as none", {nullptr, "wayland", "wayland-0", ""}, false},
    {"x11 session", {nullptr, "x11", nullptr, ":0"}, false},
    {"no session type, x display only", {nullptr, nullptr, nullptr, ":0"}, false},
    {"empty wayland display, tty session", {nullptr, "tty", "", ":0"}, false},
    {"nothing at all", {}, false},
};

TEST(SessionDisplay, X11IsChosenOnlyInAWaylandSessionWithAnXDisplayAndNoChoiceOfTheUser) {
    // Each failure is tagged with the case name, since every case runs in one test.
    for (const Case& c : cases)
        EXPECT_EQ(PreferX11(c.session), c.x11) << c.name;
}

} // namespace
