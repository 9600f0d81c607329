/*
 * Sets QT_QPA_PLATFORM to xcb when PreferX11 holds, keeping any value already set.
 */
#include "platform/SessionDisplay.h"

#include <cstdlib>

void ChooseWindowSystem() {
    if (PreferX11(CurrentSessionDisplay()))
        ::setenv("QT_QPA_PLATFORM", "xcb", 0);
}
