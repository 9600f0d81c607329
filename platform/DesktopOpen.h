#pragma once

#include <string>

// A file opened with the program the desktop has for its type.
struct DesktopOpen {
    enum class Result {
        Opened,
        NoOpener,     // xdg-open is not there, or could not be started (error says why)
        OpenerFailed, // it ran and found nothing to open the file with, or failed
    };
    Result result = Result::Opened;
    int error = 0;      // errno, when it could not be started
    int exitStatus = 0; // when it failed; 128 + the signal that ended it
};

// Runs xdg-open, found on PATH, with the path as its one argument: an argument list, no
// shell, so nothing in the path is ever read as a command. Waits until xdg-open ends, which
// some desktops make it do only when the program it started has ended.
DesktopOpen OpenWithDesktop(const std::string& path);
