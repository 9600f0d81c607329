#include "ui/teacher/TeacherMessage.h"

#include <QApplication>
#include <QDir>

std::unique_ptr<QMessageBox> TeacherMessage(const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QString::fromUtf8(TeacherTitle),
                                             message, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("TeacherMessage"));
    // The system's font for message boxes; where the system lacks its family (Wine has no
    // Segoe UI or Tahoma), a sans one with Cyrillic, not the font database's serif default.
    QFont font = QApplication::font("QMessageBox");
    font.setFamilies(
        {font.family(), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    box->setFont(font);
    // The path in the message can be selected and copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

QString WithNativePath(const QString& message, const QString& path) {
    if (path.isEmpty())
        return message;
    QString text = message;
    return text.replace(path, QDir::toNativeSeparators(path));
}
