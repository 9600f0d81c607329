/*
 * Holds records in a ring until JoinRule closes their participant, and folds each repeat's
 * finishes into the held record it continues. It then passes everything on to next_ in log order,
 * numbered by passed_. A held item's sequence is also its id in the rule. Every path except a
 * straight pass ends in Release.
 */
#include "log/HeadJoin.h"

#include <algorithm>
#include <utility>

void HeadJoin::Record(const LogRecord& record) {
    // first_ + held_ is the sequence the record gets if it is held, so a new participant's id is
    // also its slot.
    const JoinRule::Decision decision = rule_.Take(record, first_ + held_);
    for (const Sequence closed : decision.closed)
        At(closed).open = false;
    if (decision.kind == JoinRule::Decision::Kind::Continues) {
        LogRecord& earlier = At(decision.participant).record;
        if (decision.maybeNewRun && earlier.NewRunFrom == 0)
            earlier.NewRunFrom = earlier.Finishes.size() + 1;
        earlier.Finishes.insert(earlier.Finishes.end(), record.Finishes.begin(),
                                record.Finishes.end());
        earlier.Tail += record.Tail;
    } else if (decision.open || held_ > 0) {
        // Held before the same-names marks are set, because the new record's own id is among them
        // and needs its slot to exist.
        Hold(record, decision.open);
        for (const Sequence same : decision.sameNames)
            At(same).record.SameNames = true;
    } else {
        Pass(record);
        return;
    }
    Release();
}

void HeadJoin::Note(const LogNote& note) {
    Held& slot = Back();
    slot.note = note;
    slot.open = false;
    ++held_;
    Release();
}

void HeadJoin::End() {
    rule_.Clear();
    for (std::size_t i = 0; i < held_; ++i)
        At(first_ + i).open = false;
    Release();
}

HeadJoin::Held& HeadJoin::Back() {
    if (held_ == ring_.size()) {
        // Doubling from 16 and moving the held items to the start, with front_ reset to 0, keeps
        // each sequence's slot at sequence minus first_.
        std::vector<Held> grown(std::max<std::size_t>(16, 2 * ring_.size()));
        for (std::size_t i = 0; i < held_; ++i)
            grown[i] = std::move(At(first_ + i));
        ring_ = std::move(grown);
        front_ = 0;
    }
    return At(first_ + held_);
}

void HeadJoin::Hold(const LogRecord& record, bool open) {
    Held& slot = Back();
    slot.record = record;
    slot.note.reset();
    slot.open = open;
    ++held_;
}

void HeadJoin::Pass(const LogRecord& record) {
    if (record.Number == passed_ + 1) {
        ++passed_; // nothing joined before it: its number stands
        next_.Record(record);
        return;
    }
    // One record reused for every record renumbered, so that passing costs no allocation.
    passing_ = record;
    passing_.Number = ++passed_;
    next_.Record(passing_);
}

void HeadJoin::Release() {
    while (held_ > 0) {
        Held& front = ring_[front_];
        if (front.open)
            return;
        if (front.note) {
            next_.Note(*front.note);
        } else {
            front.record.Number = ++passed_;
            next_.Record(front.record);
        }
        front_ = (front_ + 1) % ring_.size();
        --held_;
        ++first_;
    }
}
