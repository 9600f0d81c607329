#include "log/HeadJoin.h"

#include <utility>

std::size_t HeadJoin::Cost(const LogRecord& record) {
    return sizeof(Held) + record.Participant.size() + record.Tail.size() +
           record.Finishes.size() * sizeof(int);
}

void HeadJoin::Record(const LogRecord& record) {
    const auto open = open_.find(record.Participant);
    const bool whole = record.How == LogRecord::Reading::Whole;
    if (whole && !record.Finishes.empty() && open != open_.end()) {
        Held& held = held_[open->second - first_];
        auto& earlier = std::get<LogRecord>(held.item);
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
    if (whole && (record.Finishes.empty() || !held_.empty())) {
        open_.emplace(record.Participant, first_ + held_.size());
        Hold({record, true, record.Number});
    } else if (held_.empty()) {
        Pass(record);
        return;
    } else {
        Hold({record, false});
    }
    Release();
}

void HeadJoin::Note(const LogNote& note) {
    Hold({note, false});
    Release();
}

void HeadJoin::End() {
    open_.clear();
    for (Held& held : held_)
        held.open = false;
    Release();
}

void HeadJoin::Hold(Held held) {
    if (const auto* record = std::get_if<LogRecord>(&held.item))
        cost_ += Cost(*record);
    held_.push_back(std::move(held));
}

void HeadJoin::Shut(std::unordered_map<std::string, Sequence>::iterator open) {
    held_[open->second - first_].open = false;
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
    while (!held_.empty()) {
        Held& front = held_.front();
        if (front.open) {
            if (cost_ <= heldBytes_)
                return;
            Shut(open_.find(std::get<LogRecord>(front.item).Participant));
        }
        if (auto* record = std::get_if<LogRecord>(&front.item)) {
            cost_ -= Cost(*record);
            record->Number = ++passed_;
            next_.Record(*record);
        } else {
            next_.Note(std::get<LogNote>(front.item));
        }
        held_.pop_front();
        ++first_;
    }
}
