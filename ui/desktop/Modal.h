#pragma once

class QDialog;
class QWidget;

// Once the dialog is hidden while it holds the keys (or while no window does), the owner takes
// them back, if it is shown: a window manager hands them on by itself, but with none the keys
// would go nowhere until a click.
void ReturnKeysOnHide(QWidget& dialog, QWidget& owner);

// Shows a dialog modally; once it is closed, the window it belongs to (or, for a dialog of no
// window, the window that was active before) takes the keys back, as ReturnKeysOnHide says.
void RunModal(QDialog& dialog);
