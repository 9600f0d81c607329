#pragma once

#include <QString>

#include <functional>
#include <utility>

// The message as the error box shows it: a full stop added unless the text is empty or ends
// in a character whose code is at most that of the full stop.
QString ErrorBoxText(const QString& message);

// The program's error box: the message, captioned with the application's title, a stop icon
// and one OK button, modal to the whole program.
void ShowErrorBox(const QString& message);

// Runs an event handler. An I/O error leaves it at once and is shown in the error box; the
// event loop then goes on. Exceptions must never cross Qt's own frames.
void RunHandler(const std::function<void()>& handler);

// A slot that runs the handler through RunHandler, for connect().
template <typename Handler> auto Guarded(Handler handler) {
    return [handler = std::move(handler)] { RunHandler(handler); };
}
