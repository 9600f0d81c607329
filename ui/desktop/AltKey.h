#pragma once

// Alt pressed and released alone gives the menu bar the keys, or takes them back, judged from
// the keys in the order the widgets get them. Qt's own judgement starts at the key's shortcut
// check, which comes before the key itself; a screen reader's bridge holds keys back and hands
// them on later, so an earlier key handed on after Alt's check cancelled it, and Alt pressed
// just after another key did nothing. Installed once, on the application.
void InstallAltKey();
