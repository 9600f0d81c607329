#pragma once

#include <QIcon>

// The icon of every window and of the task-bar button: the program's 32 x 32 icon, made from
// pixels compiled in at build time from the icon file. Read from the file at start, it would
// load all of Qt's image-format plug-ins before the first window is up.
QIcon WindowIcon();
