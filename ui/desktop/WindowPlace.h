#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// The place of a top-level window's frame: its top-left corner moved left and up just enough
// for the whole outer rectangle to lie inside the area, never past the area's top-left corner.
QPoint FitInto(const QRect& area, QPoint frameTopLeft, QSize outerSize);

// The top-left corner that centres an outer rectangle on a screen, never left of or above it.
QPoint CentreOn(const QRect& screen, QSize outerSize);

// Puts a top-level window where the program lays it out: its frame's top-left corner at the
// given place (or centred on its screen) and, when an outer size is given, its frame at that
// size, all within the screen's available area.
//
// The place is set when the program shows the window: the laid-out place the first time, the
// place it had when the program last hid it every later time. A window manager tells the frame
// only once it has framed the window, so the place and size are corrected once then, whichever
// comes first of a move, a resize, an exposure and the window system's news of the frame. Nothing
// else moves the window: not a move by the participant or the window manager, not a restore
// from minimised.
class WindowPlace : public QObject {
public:
    enum class Where { Centred };

    WindowPlace(QWidget* window, QPoint frameTopLeft, std::optional<QSize> outerSize = {});
    WindowPlace(QWidget* window, Where where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch();
    // Places the window once its frame is first known.
    void TakeFrame();
    void Place();
    QSize OuterSize() const;

    QWidget* window_;
    std::optional<QPoint> place_; // none while the window is to be centred
    std::optional<QSize> outer_;
    // From the program's showing of the window until its frame is first known.
    bool awaitingFrame_ = false;
    // The frame's place while the window is shown: where the program last put it or the window
    // system last reported it.
    std::optional<QPoint> placed_;
};
