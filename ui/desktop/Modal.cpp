#include "ui/desktop/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

void RunModal(QDialog& dialog) {
    const QPointer<QWidget> before = QApplication::activeWindow();
    dialog.exec();
    if (before && before->isVisible())
        before->activateWindow();
}
