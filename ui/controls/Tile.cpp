/*
 * Paints two bevelled widgets. A tile fills its rectangle with the button colour, draws a raised
 * bevel and centres its number. A panel draws a lowered bevel with a raised one a pixel inside it.
 */
#include "ui/controls/Tile.h"

#include "ui/look/Look.h"
#include "ui/reader/Accessible.h"

#include <QPainter>

Tile::Tile(int number, QWidget* parent) : QWidget(parent), text_(QString::number(number)) {
    setFocusPolicy(Qt::NoFocus);
    // Each paint fills every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    LeaveOutOfReading(*this); // the picture's description says which tiles still cover it
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    DrawBevel(painter, rect(), Bevel::Raised, this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawBevel(painter, rect(), Bevel::Lowered, this);
    DrawBevel(painter, rect().adjusted(1, 1, -1, -1), Bevel::Raised, this);
}
