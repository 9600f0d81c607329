#pragma once

// Qt's own controls in the windows speak Russian too: the tab row's scroll arrows and the
// name boxes' context menu are named by Qt in English unless a translation is installed.
void InstallQtTexts();
