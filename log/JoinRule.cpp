/*
 * Keeps the open participants by the hash of their names, and in a deque by start so they can be
 * closed once out of reach. For each record it decides whether the record continues one of them or
 * starts a new one. Take expires old participants first, then compares names through names_ to
 * rule out hash collisions. Between Mark and Rewind, each change to open_ and started_ is logged
 * as a Change so it can be undone.
 */
#include "log/JoinRule.h"

#include <functional>

namespace {

std::size_t HashOf(std::string_view participant) {
    return std::hash<std::string_view>{}(participant);
}

} // namespace

void JoinRule::Add(std::size_t hash, const Open& open) {
    open_[hash].push_back(open);
}

// Returns the removed state so that callers can log it for Rewind. The vector is dropped once
// empty, so open_ holds only hashes that still have open participants.
std::optional<JoinRule::Open> JoinRule::Remove(std::size_t hash, Id id) {
    const auto found = open_.find(hash);
    if (found == open_.end())
        return std::nullopt;
    std::vector<Open>& same = found->second;
    for (std::size_t i = 0; i < same.size(); ++i) {
        if (same[i].id != id)
            continue;
        const Open removed = same[i];
        same.erase(same.begin() + static_cast<std::ptrdiff_t>(i));
        if (same.empty())
            open_.erase(found);
        return removed;
    }
    return std::nullopt;
}

void JoinRule::Keep(Change change) {
    if (marked_)
        changes_.push_back(change);
}

void JoinRule::Expire(std::size_t offset) {
    // A participant closes only once strictly past reach: with a reach of 65536, one started at
    // offset 100 still takes a record at 65636 but not one at 65637.
    while (!started_.empty() && started_.front().offset + reach_ < offset) {
        const Started oldest = started_.front();
        // It may already be gone, closed as the oldest of too many with its names; then only its
        // start is dropped.
        if (const auto removed = Remove(oldest.hash, oldest.id)) {
            Keep({oldest.hash, removed, std::nullopt, std::nullopt, false});
            closed_.push_back(oldest.id);
        }
        Keep({0, std::nullopt, std::nullopt, oldest, false});
        started_.pop_front();
    }
}

JoinRule::Decision JoinRule::Take(const LogRecord& record, Id id) {
    sameNames_.clear();
    closed_.clear();
    Expire(record.Offset);
    Decision decision{Decision::Kind::Starts, id, false, false, {}, closed_};
    // A record read other than whole is never added to open_, so no later record can continue it.
    if (record.How != LogRecord::Reading::Whole)
        return decision;

    const std::size_t hash = HashOf(record.Participant);
    Open* chosen = nullptr;
    std::optional<Id> oldest;
    if (const auto found = open_.find(hash); found != open_.end()) {
        for (Open& earlier : found->second) {
            if (names_.Of(earlier.id) != record.Participant)
                continue;
            sameNames_.push_back(earlier.id);
            if (!oldest || earlier.id < *oldest)
                oldest = earlier.id;
            // Suppose a participant's last record is Number 4 with last count 7. Record 6 with [7,
            // 9] may continue it. Record 5 may not, since a finish there would have gone onto
            // record 4.
            const bool mayContinue =
                !record.Finishes.empty() && record.Number != earlier.last + 1 &&
                (earlier.lastCount < 0 || record.Finishes.front() >= earlier.lastCount);
            if (mayContinue && (chosen == nullptr || earlier.id > chosen->id))
                chosen = &earlier;
        }
    }

    if (chosen != nullptr) {
        // The log entry holds the old state and the id, so Rewind removes the updated entry and
        // puts the old one back.
        Keep({hash, *chosen, chosen->id, std::nullopt, false});
        decision.kind = Decision::Kind::Continues;
        decision.participant = chosen->id;
        decision.maybeNewRun = chosen->lastCount >= 0;
        chosen->last = record.Number;
        chosen->lastCount = record.Finishes.back();
        return decision;
    }

    if (!sameNames_.empty()) {
        sameNames_.push_back(id);
        decision.sameNames = sameNames_;
    }
    // Eight open under these names plus this one makes nine, so the oldest is closed.
    if (sameNames_.size() > MostOfTheSameNames) {
        Keep({hash, Remove(hash, *oldest), std::nullopt, std::nullopt, false});
        closed_.push_back(*oldest);
    }
    const int lastCount = record.Finishes.empty() ? -1 : record.Finishes.back();
    Add(hash, Open{id, record.Number, lastCount});
    started_.push_back({record.Offset, hash, id});
    Keep({hash, std::nullopt, id, std::nullopt, true});
    decision.open = true;
    // Set again because the push above may have moved closed_'s storage.
    decision.closed = closed_;
    return decision;
}

void JoinRule::Clear() {
    open_.clear();
    started_.clear();
    marked_ = false;
    changes_.clear();
}

void JoinRule::Mark() {
    marked_ = true;
    changes_.clear();
}

void JoinRule::Rewind() {
    // Latest first, so that each participant gets back its state from before the first change.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        if (change->after)
            Remove(change->hash, *change->after);
        if (change->before)
            Add(change->hash, *change->before);
        if (change->started)
            started_.pop_back();
        if (change->unstarted)
            started_.push_front(*change->unstarted);
    }
    changes_.clear();
    marked_ = false;
}
