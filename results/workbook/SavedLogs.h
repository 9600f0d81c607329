#pragma once

#include "results/LogStream.h"

#include <string>
#include <vector>

// The one way from logs to a file, for the command, the menu entry and the class window: the
// same workbook or CSV whoever asks. The file is written beside the target under a name of its
// own and replaces the target only once every log was read and the file is whole, on Linux and
// on Windows alike, so a failure leaves what the target held as it was.
enum class SavedAs { Workbook, Csv };

struct Saved {
    enum class Result {
        Written,
        OverALog,   // the target is one of the logs: nothing is written over a log
        LogsUnread, // unread says which and why
        NotWritten, // failure says why
    };
    Result result = Result::Written;
    std::vector<Unread> unread;
    std::string failure; // "target: why"

    bool Done() const { return result == Result::Written; }
};

// Every log read, each one a second time for a workbook, whose first reading counts the
// finishes to head. A log not read is told as soon as it is found, the rest are read all the
// same, and nothing is written.
Saved SaveLogs(const std::vector<std::string>& logs, const std::string& target, SavedAs format,
               const TellUnread& tell = {});

// What the teacher is told when the logs were not saved, in a window; nothing when they were.
std::string NotSavedMessage(const Saved& saved);
