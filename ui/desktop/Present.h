#pragma once

class QWidget;

// Makes a window visible, brings it to the front and makes it the active window, also when it
// is visible already.
void ShowInFront(QWidget& window);

// Makes a window invisible. It stays off the screen also when a window manager maps it after
// the program has hidden it: a window hidden before the window manager has handled its map
// request is mapped then all the same by a window manager that heeds only the unmapping of a
// window it has mapped (weston's Xwayland window manager).
void HideWindow(QWidget& window);
