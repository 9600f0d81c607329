#pragma once

#include <QByteArray>
#include <QImage>

// A single-image 16-colour icon: a 4-bit colour bitmap plus a 1-bit AND mask, the form every
// Windows version and Qt's icon reader accept. Pixels with alpha below half become see-through.
QByteArray encodeIco4(const QImage &image);
