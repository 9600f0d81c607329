#pragma once

// The environment variables that name a desktop session's displays and the user's choice of
// window system, as they stand before the window library starts; null where one is unset.
struct SessionDisplay {
    const char* qtPlatform = nullptr;     // QT_QPA_PLATFORM
    const char* sessionType = nullptr;    // XDG_SESSION_TYPE
    const char* waylandDisplay = nullptr; // WAYLAND_DISPLAY
    const char* x11Display = nullptr;     // DISPLAY
};

SessionDisplay CurrentSessionDisplay();

// True in a Wayland session that also offers an X11 display (Xwayland), unless the user has
// chosen a window system: on X11 the windows keep the places the program gives them, which a
// Wayland compositor decides alone.
bool PreferX11(const SessionDisplay& session);

// Has the window library use X11 (QT_QPA_PLATFORM=xcb) where PreferX11 holds for this
// session; a user's own QT_QPA_PLATFORM is left alone. Called before the library starts.
void ChooseWindowSystem();
