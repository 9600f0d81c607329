#pragma once

#include "platform/WindowFrame.h"

#include <Qt>

class QWidget;

// The window library's flags for a window with this frame, which it is made with: a caption
// with a close button only, never resized.
Qt::WindowFlags FrameFlags(WindowFrame frame);

// Gives each native window that the window library makes for the window this frame, where the
// system needs the window's own styles for it (Windows).
void KeepFrame(QWidget& window, WindowFrame frame);
