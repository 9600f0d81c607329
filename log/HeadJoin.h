#pragma once

#include "log/ResultLogReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Passes a log's records on to another sink with each participant once. Where a class shares
// one log, a pupil's head stands without counts among the others' and each finish comes later
// after the same head written again. Such a head and the records after it that repeat it with
// counts are one participant: passed on as one record, where the head stood, with all their
// finishes in order. So is a record whose first finish came on the head itself, while other
// heads still wait, and its later repeats. Everything else passes on as it is, in the log's
// order; the records passed on are numbered from 1 in that order.
//
// A record takes repeats until the same names stand again in a record that does not continue
// it (a new head; a record right after its own last, which a finish would have continued
// instead; counts that fall below its last, as a run's never do), or the end. What
// comes after it waits behind it, up to heldBytes: past that the oldest is passed on as it
// then stands. So memory is bounded whatever the log holds, and a log no class shared, whose
// every record has its counts, is passed on at once.
class HeadJoin : public LogSink {
public:
    static constexpr std::size_t DefaultHeld = 4 * 1024 * 1024;

    explicit HeadJoin(LogSink& next, std::size_t heldBytes = DefaultHeld)
        : next_(next), heldBytes_(heldBytes) {}

    void Record(const LogRecord& record) override;
    void Note(const LogNote& note) override;
    // The end of the log: everything still held is passed on.
    void End();

private:
    // Slots of a ring that keep their storage from record to record, so that holding a record
    // costs no allocation once the ring has grown to what the log needs.
    struct Held {
        LogRecord record;
        std::optional<LogNote> note; // a note in its place among the records
        bool open = false;           // a record that may still take repeats
        std::size_t last = 0;        // the log's number of its last record, repeats included
    };
    using Sequence = std::size_t; // a held item's place among all ever held

    static std::size_t Cost(const LogRecord& record);
    Held& At(Sequence sequence) { return ring_[(front_ + sequence - first_) % ring_.size()]; }
    // The next free slot, at the back.
    Held& Back();
    void Hold(const LogRecord& record, bool open);
    // The record takes no more repeats.
    void Shut(std::unordered_map<std::string, Sequence>::iterator open);
    void Pass(const LogRecord& record);
    // Passes on what no later record can change, and the oldest heads while too much is held.
    void Release();

    LogSink& next_;
    const std::size_t heldBytes_;
    std::vector<Held> ring_;
    std::size_t front_ = 0; // the slot of the oldest held
    std::size_t held_ = 0;  // how many are held
    Sequence first_ = 0;    // of the oldest held
    std::size_t cost_ = 0;
    std::unordered_map<std::string, Sequence> open_; // participant: its open record
    std::size_t passed_ = 0;
    LogRecord passing_;
};
