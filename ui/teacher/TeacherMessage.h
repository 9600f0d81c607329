#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

// The window that tells the teacher why the class's workbook was not opened, captioned like
// the menu entry that was clicked.
inline constexpr const char* TeacherTitle = "Результаты теста";

std::unique_ptr<QMessageBox> TeacherMessage(const QString& message);

// The message with the path in it written with the system's own separators.
QString WithNativePath(const QString& message, const QString& path);
