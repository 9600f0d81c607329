#pragma once

#include <QMargins>

#include <functional>

class QWidget;

// The frame the window system has told for this top-level window; no margins while it has told
// none. An X11 window manager that tells frames in the window's _NET_FRAME_EXTENTS property
// has told one once the property is there: the frame Qt reads from the window tree before that
// may be half made (the frame window at its first size, the client not yet moved into it).
// Elsewhere, and with a window manager that tells frames no other way, it is Qt's frame
// (QWindow::frameMargins).
QMargins ToldFrame(const QWidget& window);

// Calls `heard` each time the window system has told the program of a new frame for this
// top-level window, once Qt has taken the news in (ToldFrame then tells the new frame). Qt turns
// such news into no event of its own: a window manager that frames a window without moving its
// client (static gravity) sends nothing else. Where the window system gives no such news, nothing
// is called.
void OnFrameNews(QWidget& window, std::function<void()> heard);
