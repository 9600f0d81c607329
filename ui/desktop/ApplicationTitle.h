#pragma once

#include <QString>

// The program's title, made from its file's name: without the folder, cut before the first
// dot, every letter after the first in lower case ("MY.TEST.EXE" gives "My").
QString ApplicationTitle(const QString& programFile);

// The title of the running program.
QString ApplicationTitle();
