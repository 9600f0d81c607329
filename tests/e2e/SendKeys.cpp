// Types into one X window with synthetic key events: for a display whose windows never get
// the input focus, such as the Xwayland of a compositor without a seat.
//
//   send_keys WINDOW TEXT     (a tab in TEXT is the Tab key, a line feed the Return key)
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void Send(Display* display, Window window, KeySym symbol, unsigned int state) {
    XKeyEvent key{};
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.time = CurrentTime;
    key.same_screen = True;
    key.state = state;
    key.keycode = XKeysymToKeycode(display, symbol);
    key.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    key.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XSync(display, False); // a window that is gone ends the program with the X error
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: send_keys WINDOW TEXT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "send_keys: no X display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    for (const char* c = argv[2]; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const KeySym symbol = byte == '\t' ? XK_Tab : byte == '\n' ? XK_Return : KeySym(byte);
        Send(display, window, symbol, std::isupper(byte) ? ShiftMask : 0);
        usleep(20000); // one key at a time, as typed
    }
    XCloseDisplay(display);
    return 0;
}
