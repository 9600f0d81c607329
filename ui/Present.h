#pragma once

class QWidget;

// Makes a window visible, brings it to the front and makes it the active window, also when it
// is visible already.
void ShowInFront(QWidget& window);
