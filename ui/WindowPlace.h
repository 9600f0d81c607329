#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

// Keeps a top-level window where the program puts it: its frame's top-left corner at the
// given place, and, when an outer size is given, its frame at that size. The frame is known
// only once a window manager has framed the window, so the place is set again then, and on
// every later showing the window comes back where it was hidden, however the window manager
// would place it anew.
class WindowPlace : public QObject {
public:
    WindowPlace(QWidget* window, QPoint frameTopLeft, std::optional<QSize> outerSize = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();
    bool Settling() const;

    QWidget* window_;
    QPoint place_;
    std::optional<QSize> outer_;
    bool sized_ = false;
    std::optional<QMargins> known_; // the frame, once a window manager has framed the window
    // A window manager frames and places a window in its own time after mapping it, and
    // tells the frame apart from the move, so the place is looked at for a while.
    QElapsedTimer shown_;
    QTimer watch_;
};
