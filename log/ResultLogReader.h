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

// The most bytes of one record, or of one note, that reading keeps: as many characters as a
// spreadsheet's cell holds, far more than anyone types as a name. A longer one is counted to
// its end, so memory stays the same whatever the file holds.
inline constexpr std::size_t LongestKept = 32767;

struct LogRecord {
    enum class Reading {
        Whole,            // participant, space, digits that split into finishes (maybe none)
        NoSeparator,      // fewer than the two spaces every head has: a head cut short; its
                          // text is the Participant
        TailNotDigits,    // what follows the last space is not digits
        DigitsDoNotSplit, // digits no run can leave, as after an edit by hand
        TooLong,          // longer than the bytes kept: its first bytes are the Participant
    };

    std::size_t Number = 0;    // 1 for the file's first record
    std::size_t Offset = 0;    // of the CR LF that starts it
    std::size_t Length = 0;    // of all its bytes after that CR LF
    std::string Participant;   // bytes up to the last space: surname, space, first name as one
    std::string Tail;          // bytes after the last space, as they stand
    std::vector<int> Finishes; // every finish's count in order, when Whole
    Reading How = Reading::Whole;
    // Set by a reader that joins a pupil's records (JoinRule), where the bytes could be read
    // another way: the first finish, from 1, that may be a later run's under the same names
    // (0: none); and whether another participant of the same names was open at the same time,
    // so that whose finish is whose is a guess.
    std::size_t NewRunFrom = 0;
    bool SameNames = false;

    // The last finish's count; none when the participant never finished or it cannot be read.
    std::optional<int> Result() const {
        if (How != Reading::Whole || Finishes.empty())
            return std::nullopt;
        return Finishes.back();
    }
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
    std::size_t Length = 0; // of the bytes the note is about
    std::string Bytes;      // the first of them, at most as many as reading keeps
};

// Where the records and notes go as they are read.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Record(const LogRecord& record) = 0;
    virtual void Note(const LogNote& note) = 0;
};

// Reads a log handed over piece by piece, in order, and gives each record to the sink as soon
// as no later byte can change it. Where the program's next write would cut depends on the
// file's last 128 bytes, so those are held until the end; the note on bytes before the first
// record comes before that record, the note on the cut after the last.
class ResultLogReader {
public:
    explicit ResultLogReader(LogSink& sink, std::size_t longestKept = LongestKept);

    void Read(std::string_view bytes);
    // The end of the file: the held bytes are read, and the last record and the notes given.
    void End();

private:
    // Takes the first count held bytes into records; returns how many it took, which is fewer
    // when a CR at the end may yet be followed by LF.
    std::size_t Take(std::size_t count, bool atEnd);
    void Keep(std::string_view text);
    // The record, or the bytes before the first record, that ends here; kept is its first
    // bytes.
    void ClosePiece(std::string_view kept);

    LogSink& sink_;
    const std::size_t longestKept_;
    std::string held_;      // the last bytes read and not yet taken
    std::size_t read_ = 0;  // bytes read so far
    bool inRecord_ = false; // past the first CR LF
    std::size_t pieceOffset_ = 0;
    std::string kept_; // the first bytes of the current piece
    std::size_t pieceLength_ = 0;
    std::size_t number_ = 0;
    LogRecord record_; // one for every record, so that a record costs no allocation
};

// A whole log at once.
struct LogContents {
    std::vector<LogRecord> Records;
    std::vector<LogNote> Notes;
};

LogContents ReadResultLog(std::string_view bytes);

// The counts of the finishes whose digits ran together: each count from 0 to 10 and none
// lower than the one before. No value when no such split exists. When one exists it is the
// only one, as a "1" followed by "0" can only be ten (one then zero would fall).
std::optional<std::vector<int>> SplitFinishes(std::string_view digits);
