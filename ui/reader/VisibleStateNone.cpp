// A system whose screen readers ask Qt's own interfaces, which tell visibility as it is.
#include "ui/reader/VisibleState.h"

void TellVisibleState(QWidget&) {}
