#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The result log read back: its records, and notes on every byte that is not part of one.
// Reading never fails: whatever the bytes are, each of them ends up in a record or a note.

// A count of right answers lies between 0 and 10 and never falls during a run.
inline constexpr int HighestCount = 10;

struct LogRecord {
    enum class Reading {
        Whole,            // participant, space, digits that split into finishes (maybe none)
        NoSeparator,      // no space at all: a head cut short; its text is the Participant
        TailNotDigits,    // what follows the last space is not digits
        DigitsDoNotSplit, // digits no run can leave, as after an edit by hand
    };

    int Number = 0;            // 1 for the file's first record
    std::size_t Offset = 0;    // of the CR LF that starts it
    std::string Participant;   // bytes up to the last space: surname, space, first name as one
    std::string Tail;          // bytes after the last space, as they stand
    std::vector<int> Finishes; // every finish's count in order, when Whole
    Reading How = Reading::Whole;

    // The last finish's count; none when the participant never finished or it cannot be read.
    std::optional<int> Result() const;
};

struct LogNote {
    enum class Kind {
        EmptyFile,
        BytesBeforeFirstRecord, // the file does not start with CR LF
        CutAtMarker,            // from a 0E among the last 128 bytes: the next write cuts them
        BeingWritten,           // a writer held the file while it was read
    };

    Kind What = Kind::EmptyFile;
    std::size_t Offset = 0;
    std::string Bytes;
};

struct LogContents {
    std::vector<LogRecord> Records;
    std::vector<LogNote> Notes;
};

LogContents ReadResultLog(std::string_view bytes);

// The counts of the finishes whose digits ran together: each count from 0 to 10 and none
// lower than the one before. No value when no such split exists. When one exists it is the
// only one, as a "1" followed by "0" can only be ten (one then zero would fall).
std::optional<std::vector<int>> SplitFinishes(std::string_view digits);
