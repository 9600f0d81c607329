#pragma once

class QTabBar;

// Makes a tab's tool tip a text that a screen reader says on arriving at the tab, after its
// caption, and that nothing shows: Qt reads a tab's description from its tool tip, whose
// showing the tab bar no longer does. The row's own focus is told as its current tab's, as Qt
// tells it when the current tab changes, so that arriving at the row says the tab and its text
// too. Installed once on the tab bar.
void SpeakToolTips(QTabBar& tabs);
