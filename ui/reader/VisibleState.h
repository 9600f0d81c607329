#pragma once

class QWidget;

// Tells a screen reader whether the widget is visible now. Qt tells it only that a widget is
// showing or not, while a reader that first met the widget hidden keeps it invisible. Nothing
// where the system has no such reader.
void TellVisibleState(QWidget& widget);
