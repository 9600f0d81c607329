#pragma once

class QDialog;

// Shows a dialog modally and, once it is closed, makes the window that was active before
// active again, also where no window manager would hand the activation back.
void RunModal(QDialog& dialog);
