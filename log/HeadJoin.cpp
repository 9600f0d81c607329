#include "log/HeadJoin.h"

#include <algorithm>
#include <utility>

std::size_t HeadJoin::Cost(const LogRecord& record) {
    return sizeof(Held) + record.Participant.size() + record.Tail.size() +
           record.Finishes.size() * sizeof(int);
}

void HeadJoin::Record(const LogRecord& record) {
    const auto open = open_.find(record.Participant);
    const bool whole = record.How == LogRecord::Reading::Whole;
    if (whole && !record.Finishes.empty() && open != open_.end()) {
        Held& held = At(open->second);
        LogRecord& earlier = held.record;
        // A finish writes the head again only where another record came after the pupil's:
        // one right after it is another run, as are counts that fall.
        if (record.Number != held.last + 1 &&
            (earlier.Finishes.empty() || record.Finishes.front() >= earlier.Finishes.back())) {
            held.last = record.Number;
            cost_ -= Cost(earlier);
            earlier.Finishes.insert(earlier.Finishes.end(), record.Finishes.begin(),
                                    record.Finishes.end());
            earlier.Tail += record.Tail;
            cost_ += Cost(earlier);
            Release();
            return;
        }
    }
    if (whole && open != open_.end())
        Shut(open); // a new run under the same names: the earlier record takes no more
    // A head without counts waits for its repeats; so does a record with counts among records
    // that wait, as on a class's log, where it may be a first finish on the head itself.
    if (whole && (record.Finishes.empty() || held_ > 0)) {
        open_.emplace(record.Participant, first_ + held_);
        Hold(record, true);
    } else if (held_ == 0) {
        Pass(record);
        return;
    } else {
        Hold(record, false);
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
    open_.clear();
    for (std::size_t i = 0; i < held_; ++i)
        At(first_ + i).open = false;
    Release();
}

HeadJoin::Held& HeadJoin::Back() {
    if (held_ == ring_.size()) {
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
    slot.last = record.Number;
    ++held_;
    cost_ += Cost(record);
}

void HeadJoin::Shut(std::unordered_map<std::string, Sequence>::iterator open) {
    At(open->second).open = false;
    open_.erase(open);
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
        if (front.open) {
            if (cost_ <= heldBytes_)
                return;
            Shut(open_.find(front.record.Participant));
        }
        if (front.note) {
            next_.Note(*front.note);
        } else {
            cost_ -= Cost(front.record);
            front.record.Number = ++passed_;
            next_.Record(front.record);
        }
        front_ = (front_ + 1) % ring_.size();
        --held_;
        ++first_;
    }
}
