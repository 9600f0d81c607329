/*
 * Builds the warning box the teacher is shown, owned by the caller. It also rewrites a path inside
 * a message with the system's separators.
 */
#include "ui/teacher/TeacherMessage.h"

#include "ui/look/Look.h"

#include <QDir>

std::unique_ptr<QMessageBox> TeacherMessage(const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QString::fromUtf8(TeacherTitle),
                                             message, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("TeacherMessage"));
    box->setFont(SystemFont("QMessageBox"));
    // The path in the message can be selected and copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

QString WithNativePath(const QString& message, const QString& path) {
    if (path.isEmpty())
        return message;
    QString text = message;
    // Every occurrence of the path is replaced, and a message without it stays as it was.
    return text.replace(path, QDir::toNativeSeparators(path));
}
