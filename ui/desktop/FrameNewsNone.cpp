// A window system whose frame changes come to Qt as moves and resizes of the window.
#include "ui/desktop/FrameNews.h"

void OnFrameNews(QWidget&, std::function<void()>) {}
