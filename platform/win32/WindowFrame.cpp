/*
 * Adds an extended style for the chosen frame to a native window, then resizes the window so the
 * client area keeps its size inside the new frame. Bits are only ever added, never cleared, and
 * the window's position, Z order and activation stay as they are.
 */
#include "platform/WindowFrame.h"

#include <windows.h>

void SetWindowFrame(std::uintptr_t nativeWindow, WindowFrame frame) {
    const auto window = reinterpret_cast<HWND>(nativeWindow);
    RECT client{};
    // A handle whose client rect cannot be read is left untouched.
    if (!::GetClientRect(window, &client))
        return;
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    switch (frame) {
    case WindowFrame::Tool:
        exStyle |= WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
        break;
    case WindowFrame::Dialog:
        exStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    // The new frame takes its own room around the same client area.
    RECT outer = client;
    ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
