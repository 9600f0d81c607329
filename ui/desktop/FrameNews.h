#pragma once

#include <functional>

class QWidget;

// Calls `heard` each time the window system has told the program of a new frame for this
// top-level window, once Qt has taken the news in (QWindow::frameMargins then tells the new
// frame). Qt turns such news into no event of its own: a window manager that frames a window
// without moving its client (static gravity) sends nothing else. Where the window system gives
// no such news, nothing is called.
void OnFrameNews(QWidget& window, std::function<void()> heard);
