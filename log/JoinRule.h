#pragma once

#include "log/ResultLogReader.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which participant each record of a log stands for: every reader that shows a pupil once
// decides it here, so that they all show the same participants.
//
// A run writes its head at registration. A finish adds its digits to the run's record while the
// log still ends with it; otherwise it writes the head again with the digits, as a record of
// its own. So a record with counts may continue an earlier participant of the same names: it
// does where that participant's last record is not the one right before it (a finish would have
// gone on that) and its counts do not fall below the participant's last (a run's never do).
// Where several could take it, the latest started does: a pupil who started again goes on in
// the new run. Every other record starts a participant.
//
// The bytes cannot settle two things, so the rule says where a participant rests on them: a
// record that continues a participant which had finished already may as well be a new run
// under the same names whose first finish came on its own head (a retake); and where two
// participants of the same names are open at once, whose finish is whose is the rule's guess.
//
// A participant takes repeats (is open) from its first record for reach bytes of the log, and
// while fewer than MostOfTheSameNames later ones of its names have started; a repeat further
// on starts a participant of its own. The limits are part of the rule, the same for every
// reader, so that memory stays bounded for one that holds records back.
class JoinRule {
public:
    // The reader's own handle for a participant: a row, a place among records held. Ids grow
    // in the log's order.
    using Id = std::size_t;

    // Some thousands of records, a dozen lessons of a class and more: a pupil's finishes come
    // within one. Small enough that what a reader keeps of them stays in the processor's cache.
    static constexpr std::size_t DefaultReach = 64 * 1024;
    // Participants of the same names open at once, more than a class ever has: past it the
    // oldest is closed, so that a log of a few names repeated is read in a time of its size.
    static constexpr std::size_t MostOfTheSameNames = 8;

    // Where the open participants' names stand: the rule keeps only their ids, so that it
    // costs no copy of a name. Asked only for a participant the rule left open, from the next
    // call on.
    class Names {
    public:
        virtual std::string_view Of(Id participant) const = 0;

    protected:
        ~Names() = default;
    };

    struct Decision {
        enum class Kind { Starts, Continues };
        Kind kind = Kind::Starts;
        Id participant = 0; // the earlier one it continues, or the new one's id
        bool open = false;  // a new participant that may still take repeats
        // The record continues a participant that had finished: it may be a new run.
        bool maybeNewRun = false;
        // Participants of the same names open at once, the new one among them: from here on
        // each of them may hold another's finishes. Valid until the next Take.
        std::span<const Id> sameNames;
        // Participants closed from this record on, out of reach or the oldest of too many of
        // their names: they take no more repeats. Valid until the next Take.
        std::span<const Id> closed;
    };

    explicit JoinRule(const Names& names, std::size_t reach = DefaultReach)
        : names_(names), reach_(reach) {}

    // The next record in the log's order; id names the participant it starts, if it does.
    Decision Take(const LogRecord& record, Id id);
    // The end of the log, or a log read again from its start.
    void Clear();

    // From Mark() on, what the rule decides can be taken back: Rewind() puts it as it stood
    // at Mark(), as for records read from bytes a later write may yet change.
    void Mark();
    void Rewind();

private:
    struct Open {
        Id id = 0;
        std::size_t last = 0; // the log's number of its last record, repeats included
        int lastCount = -1;   // its last finish, if any
    };
    // By the hash of the names: a name is compared only with the open ones of the same hash,
    // a few at most.
    using Map = std::unordered_map<std::size_t, std::vector<Open>>;
    // The open participants in the order they started, to close them once out of reach.
    struct Started {
        std::size_t offset = 0; // of its first record
        std::size_t hash = 0;
        Id id = 0;
    };

    void Add(std::size_t hash, const Open& open);
    // The participant's state, which it no longer has; none if it was not open.
    std::optional<Open> Remove(std::size_t hash, Id id);
    void Expire(std::size_t offset);

    const Names& names_;
    const std::size_t reach_;
    Map open_;
    std::deque<Started> started_;
    std::vector<Id> sameNames_;
    std::vector<Id> closed_;

    // What a change replaces, while marked; put back latest first.
    struct Change {
        std::size_t hash = 0;
        std::optional<Open> before;       // put back
        std::optional<Id> after;          // taken away
        std::optional<Started> unstarted; // put back at the front of started_
        bool started = false;             // taken from the back of started_
    };
    void Keep(Change change);
    bool marked_ = false;
    std::vector<Change> changes_;
};
