#include "ui/teacher/TeacherMessage.h"

std::unique_ptr<QMessageBox> TeacherMessage(const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QString::fromUtf8(TeacherTitle),
                                             message, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("TeacherMessage"));
    // The path in the message can be selected and copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}
