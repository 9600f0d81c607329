#include "platform/SessionDisplay.h"

// Windows has one window system, and every window keeps the place the program gives it.
void ChooseWindowSystem() {}
