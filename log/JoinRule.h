#pragma once

#include "log/ResultLogReader.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which participant each record of a log stands for: every reader that shows a pupil once
// decides it here, so that they all show the same participants.
//
// Where a class shares one log, a pupil's head stands without counts among the others' and
// each finish comes later after the same head written again. Such a head and the records
// after it that repeat it with counts are one participant, with all their finishes in order.
// So is a record whose first finish came on the head itself, while other heads still wait,
// and its later repeats. Every other record is a participant of its own.
//
// A participant takes repeats (is open) until the same names stand again in a record that
// does not continue it: a new head; a record right after its own last, which a finish would
// have continued instead; counts that fall below its last, as a run's never do. A reader may
// also close one sooner, as one that cannot wait for it any longer.
class JoinRule {
public:
    // The reader's own handle for a participant: a row, a place among records held.
    using Id = std::size_t;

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
        // The earlier open participant of the same names that a new one closed.
        std::optional<Id> closed;
    };

    explicit JoinRule(const Names& names) : names_(names) {}

    // The next record in the log's order; id names the participant it starts, if it does.
    Decision Take(const LogRecord& record, Id id);
    // The participant takes no more repeats.
    void Close(Id participant);
    // The end of the log, or a log read again from its start.
    void Clear();
    // Open participants wait for their repeats.
    bool Waiting() const { return !open_.empty(); }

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
    // By the hash of the names: a name is compared only with the open ones of the same hash.
    using Map = std::unordered_multimap<std::size_t, Open>;

    Map::iterator Find(std::size_t hash, std::string_view participant);
    Map::iterator FindId(std::size_t hash, Id id);
    // What a change replaces, while marked.
    void Keep(std::size_t hash, std::optional<Open> before, std::optional<Id> after);

    const Names& names_;
    Map open_;

    struct Change {
        std::size_t hash;
        std::optional<Open> before; // put back
        std::optional<Id> after;    // taken away
    };
    bool marked_ = false;
    std::vector<Change> changes_;
};
