// A window system whose frame changes come to Qt as moves and resizes of the window.
#include "ui/desktop/FrameNews.h"

#include <QWidget>
#include <QWindow>

QMargins ToldFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void OnFrameNews(QWidget&, std::function<void()>) {}
