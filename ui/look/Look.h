#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string_view>

class QPainter;
class QWidget;

// Where a control stands: left, top, width, height in pixels of its parent's client area.
struct Place {
    int left, top, width, height;
    constexpr QRect rect() const { return {left, top, width, height}; }
};

// The windows' own font, "MS Sans Serif", with a sans fallback that has Cyrillic where it is
// not installed. Sizes in pixels at 96 dots per inch: 8 pt = 11, 10 pt = 13, 12 pt = 16.
enum class FontStyle { Regular, Bold, BoldItalic };
QFont WindowFont(int pixelSize, FontStyle style = FontStyle::Regular);

// The system's font for widgets of that class (the application's where none is named), with a
// sans fallback that has Cyrillic where the system lacks its family (Wine has no Segoe UI or
// Tahoma), instead of the font database's serif default.
QFont SystemFont(const char* className = nullptr);

inline constexpr int Font8pt = 11;
inline constexpr int Font10pt = 13;
inline constexpr int Font12pt = 16;

// Fills the widget's background with the colour, for it and the children that show their
// parent's colour.
void SetBackground(QWidget* widget, const QColor& colour);

// Draws the widget's texts, and its children's, in the colour.
void SetTextColour(QWidget* widget, const QColor& colour);

// A one-pixel bevel along the rectangle's edges: raised lights the top and left edges and
// shades the bottom and right ones, lowered the reverse.
enum class Bevel { Raised, Lowered };
void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, const QWidget* widget);

// A text of the question bank (UTF-8) as shown on screen.
QString BankText(std::string_view utf8);
