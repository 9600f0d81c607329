/*
 * activateWindow comes last because it acts only on a visible window.
 */
#include "ui/Present.h"

#include <QWidget>

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}
