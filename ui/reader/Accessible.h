#pragma once

class QString;
class QWidget;

// What a screen reader is told about the program's own windows and controls: the entry
// window and the message boxes as dialogs, each answer group as a group named by its question,
// the picture as an image, the tiles left out (the picture's description says which still
// cover it). Installed once, before the first window is made.
void InstallAccessibility();

// Tells a screen reader, once, what has just appeared in this window, as a notification it
// speaks without the focus moving, after the event being handled has told its own changes.
void Announce(QWidget* window, const QString& text);

// Gives a window and everything in it new objects for a screen reader, before the window is
// shown again: a reader keeps what it read of an object while it was hidden, and Qt never tells
// it that the object became visible again (only that it is showing), so the reader would take
// the window for empty.
void RenewForReaders(QWidget& window);
