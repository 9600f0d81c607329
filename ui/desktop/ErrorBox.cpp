#include "ui/desktop/ErrorBox.h"

#include "platform/EInOutError.h"
#include "ui/desktop/ApplicationTitle.h"
#include "ui/desktop/Modal.h"

#include <QApplication>
#include <QMessageBox>

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message) {
    // Owned by the window whose handler failed, it takes no task-bar button of its own, which
    // Windows gives every window that no other owns.
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    RunModal(box);
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const EInOutError& error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
}
