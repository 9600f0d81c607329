#pragma once

#include "log/JoinRule.h"
#include "log/ResultLogReader.h"

#include <cstddef>
#include <optional>
#include <vector>

// Passes a log's records on to another sink with each participant once, as JoinRule decides:
// a participant of several records is passed on as one record, where its first stood, with
// all their finishes in order and what the rule could only guess. Everything else passes on as
// it is, in the log's order; the records passed on are numbered from 1 in that order.
//
// A participant is passed on once the rule closes it (out of its reach at the latest), and what
// came after it waits behind it; so memory is bounded by the records of the reach, whatever the
// log holds.
class HeadJoin : public LogSink, private JoinRule::Names {
public:
    explicit HeadJoin(LogSink& next, std::size_t reach = JoinRule::DefaultReach)
        : next_(next), rule_(*this, reach) {}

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
    };
    using Sequence = JoinRule::Id; // a held item's place among all ever held

    Held& At(Sequence sequence) { return ring_[(front_ + sequence - first_) % ring_.size()]; }
    const Held& At(Sequence sequence) const {
        return ring_[(front_ + sequence - first_) % ring_.size()];
    }
    std::string_view Of(Sequence sequence) const override {
        return At(sequence).record.Participant;
    }
    // The next free slot, at the back.
    Held& Back();
    void Hold(const LogRecord& record, bool open);
    void Pass(const LogRecord& record);
    // Passes on what no later record can change.
    void Release();

    LogSink& next_;
    std::vector<Held> ring_;
    std::size_t front_ = 0; // the slot of the oldest held
    std::size_t held_ = 0;  // how many are held
    Sequence first_ = 0;    // of the oldest held
    JoinRule rule_;         // open participants are held records, by their sequence
    std::size_t passed_ = 0;
    LogRecord passing_;
};
