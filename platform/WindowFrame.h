#pragma once

#include <cstdint>

// Frames that Windows draws from a window's own styles, for which the window library has no
// flag of its own.
enum class WindowFrame {
    // A small caption bar with a close button only; with a task-bar button of its own, which
    // Windows gives a tool window only when asked.
    Tool,
    // A dialog frame with a close button only: no icon in its caption.
    Dialog,
};

// Gives the native window (the window library's handle of a top-level window, made but not yet
// shown) this frame, keeping the size of its client area. Where a window manager draws the
// frames (X11, Wayland), the window library's flags say everything, and this does nothing.
void SetWindowFrame(std::uintptr_t nativeWindow, WindowFrame frame);
