#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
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
QFont WindowFont(int pixelSize, bool bold = false, bool italic = false);

inline constexpr int Font8pt = 11;
inline constexpr int Font10pt = 13;
inline constexpr int Font12pt = 16;

// Fills the widget's background with the colour of the given palette role, for it and the
// children that show their parent's colour.
void SetBackground(QWidget* widget, const QColor& colour);

// A one-pixel bevel along the rectangle's edges: raised lights the top and left edges and
// shades the bottom and right ones, lowered the reverse.
enum class Bevel { Raised, Lowered };
void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, const QWidget* widget);

// A label that is as large as its text, sized when it is shown and so laid out only when it
// is seen: a page's labels cost nothing until their page comes up. A fixed height, if given,
// stays.
class FittedLabel : public QLabel {
public:
    FittedLabel(const QString& text, QWidget* parent, int fixedHeight = 0);

    // Sizes it to its text now, as after a change of text.
    void Fit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int fixedHeight_;
};

// A label named as the layout names it, at its place, filling its rectangle with its parent's
// colour and as large as its text in the given font (its parent's when none is given).
FittedLabel* TextLabel(const char* objectName, const QString& text, QPoint position,
                       QWidget* parent, const QFont* font = nullptr, int fixedHeight = 0);

// A text of the question bank (UTF-8) as shown on screen.
QString BankText(std::string_view utf8);
