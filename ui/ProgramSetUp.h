#pragma once

// What every window of the program relies on, set once on the application object before the
// first window is made: the program ends with its main window, its style, icon, fonts and Qt's
// texts in Russian, what a screen reader is told, and the menu bar's Alt key.
void SetUpProgram();
