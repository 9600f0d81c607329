#include "ui/desktop/ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle(const QString& programFile) {
    QString name = QFileInfo(programFile).fileName();
    // A Windows path names its folders with backslashes on every system.
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}
