#pragma once

#include <QAccessible>

#include <functional>

class QAccessibleInterface;
class QString;
class QWidget;

// What a screen reader is told about the program's own controls, which each widget states for
// itself before a reader first asks about it; everything else is read as Qt reads it. Message
// boxes are read as dialogs with their icon named. Installed once, before the first window is
// made.
void InstallAccessibility();

// The widget is read in this role, with its accessible name and description.
void ReadAs(QWidget& widget, QAccessible::Role role);

// The widget is read through an interface of its own making.
using Reading = std::function<QAccessibleInterface*(QWidget*)>;
void ReadWith(QWidget& widget, Reading reading);

// The widget is left out of what a reader walks through (it only hides a part of another);
// its parent is read without it.
void LeaveOutOfReading(QWidget& widget);

// Tells a screen reader, once, what has just appeared in this window, as a notification it
// speaks without the focus moving. AfterTheEvent: once the event being handled has told its
// own changes; Now: before what the rest of the handling (a move of the focus) makes it say.
enum class Telling { AfterTheEvent, Now };
void Announce(QWidget* window, const QString& text, Telling when = Telling::AfterTheEvent);

// Gives a window and everything in it new objects for a screen reader, before the window is
// shown again: a reader keeps what it read of an object while it was hidden, and Qt never tells
// it that the object became visible again (only that it is showing), so the reader would take
// the window for empty.
void RenewForReaders(QWidget& window);
