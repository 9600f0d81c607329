#include "platform/WindowFrame.h"

// The window manager draws the frames from the window library's hints.
void SetWindowFrame(std::uintptr_t, WindowFrame) {}
