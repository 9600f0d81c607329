#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QSize>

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

    QWidget* window_;
    QPoint place_;
    std::optional<QSize> outer_;
    bool pending_ = true;
    bool sized_ = false;
    // A window manager may place the window again shortly after mapping it.
    QElapsedTimer shown_;
};
