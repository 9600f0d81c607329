#pragma once

#include "rng.h"

#include <QImage>

// Sunlit open water: bright near the surface, falling off to near-black in the depths.
void paintWater(QImage &canvas);

// Drifting flecks of marine snow; `count` sharp ones plus a few out-of-focus discs.
void paintParticles(QImage &canvas, Rng &rng, int count);

// Darkens the corners like a real lens does.
void paintVignette(QImage &canvas);

// Faint sensor noise, so smooth gradients look photographed rather than rendered.
void addGrain(QImage &photo, Rng &rng, int amplitude);
