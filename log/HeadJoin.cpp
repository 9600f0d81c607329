#include "log/HeadJoin.h"

#include <utility>

namespace {

bool Unfinished(const LogRecord& record) {
    return record.How == LogRecord::Reading::Whole && record.Finishes.empty();
}

} // namespace

std::size_t HeadJoin::Cost(const LogRecord& record) {
    return sizeof(Held) + record.Participant.size() + record.Tail.size() +
           record.Finishes.size() * sizeof(int);
}

void HeadJoin::Record(const LogRecord& record) {
    const auto open = open_.find(record.Participant);
    if (Unfinished(record)) {
        // A new registration under the same name: the earlier head takes no more.
        if (open != open_.end())
            Shut(open);
        open_.emplace(record.Participant, first_ + held_.size());
        Hold({record, true});
    } else if (open == open_.end() || record.How != LogRecord::Reading::Whole) {
        if (held_.empty()) {
            Pass(record);
            return;
        }
        Hold({record, false});
    } else {
        auto& head = std::get<LogRecord>(held_[open->second - first_].item);
        if (!head.Finishes.empty() && record.Finishes.front() < head.Finishes.back()) {
            // Counts that fall are another run's.
            Shut(open);
            Hold({record, false});
        } else {
            cost_ -= Cost(head);
            head.Finishes.insert(head.Finishes.end(), record.Finishes.begin(),
                                 record.Finishes.end());
            head.Tail += record.Tail;
            cost_ += Cost(head);
        }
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
    // One record reused for every record passed on, so that passing costs no allocation.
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
        if (const auto* record = std::get_if<LogRecord>(&front.item)) {
            cost_ -= Cost(*record);
            Pass(*record);
        } else {
            next_.Note(std::get<LogNote>(front.item));
        }
        held_.pop_front();
        ++first_;
    }
}
