#pragma once

#include <QWidget>

// A numbered tile over the picture: button-face colour, a raised one-pixel bevel and its
// number centred. It never takes the focus.
class Tile : public QWidget {
public:
    Tile(int number, QWidget* parent);

    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A plain panel with the About window's double bevel: lowered outside, raised inside.
class BevelPanel : public QWidget {
public:
    explicit BevelPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
