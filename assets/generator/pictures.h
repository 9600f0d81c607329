#pragma once

#include <QImage>

// Each function draws one of the program's pictures from scratch.
QImage drawJellyfish();   // 1024 x 768 photograph-like scene
QImage drawProgramIcon(); // 32 x 32, VGA colours only: torch before a domed building
QImage drawAppIcon();     // 32 x 32, VGA colours only, transparent outside the motif
