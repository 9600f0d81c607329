#include "log/JoinRule.h"

#include <functional>

namespace {

std::size_t HashOf(std::string_view participant) {
    return std::hash<std::string_view>{}(participant);
}

} // namespace

JoinRule::Map::iterator JoinRule::FindId(std::size_t hash, Id id) {
    const auto [from, to] = open_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (it->second.id == id)
            return it;
    return open_.end();
}

void JoinRule::Keep(Change change) {
    if (marked_)
        changes_.push_back(change);
}

void JoinRule::Expire(std::size_t offset) {
    while (!started_.empty() && started_.front().offset + reach_ < offset) {
        const Started oldest = started_.front();
        if (const auto found = FindId(oldest.hash, oldest.id); found != open_.end()) {
            Keep({oldest.hash, found->second, std::nullopt, std::nullopt, false});
            open_.erase(found);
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
    if (record.How != LogRecord::Reading::Whole)
        return decision;

    const std::size_t hash = HashOf(record.Participant);
    const auto [from, to] = open_.equal_range(hash);
    auto chosen = open_.end();
    auto oldest = open_.end();
    for (auto it = from; it != to; ++it) {
        if (names_.Of(it->second.id) != record.Participant)
            continue;
        sameNames_.push_back(it->second.id);
        if (oldest == open_.end() || it->second.id < oldest->second.id)
            oldest = it;
        const Open& earlier = it->second;
        const bool mayContinue =
            !record.Finishes.empty() && record.Number != earlier.last + 1 &&
            (earlier.lastCount < 0 || record.Finishes.front() >= earlier.lastCount);
        if (mayContinue && (chosen == open_.end() || earlier.id > chosen->second.id))
            chosen = it;
    }

    if (chosen != open_.end()) {
        Open& earlier = chosen->second;
        Keep({hash, earlier, earlier.id, std::nullopt, false});
        decision.kind = Decision::Kind::Continues;
        decision.participant = earlier.id;
        decision.maybeNewRun = earlier.lastCount >= 0;
        earlier.last = record.Number;
        earlier.lastCount = record.Finishes.back();
        sameNames_.clear(); // marked when the second of them started
        return decision;
    }

    if (!sameNames_.empty()) {
        sameNames_.push_back(id);
        decision.sameNames = sameNames_;
    }
    if (sameNames_.size() > MostOfTheSameNames) {
        Keep({hash, oldest->second, std::nullopt, std::nullopt, false});
        closed_.push_back(oldest->second.id);
        open_.erase(oldest);
    }
    decision.closed = closed_;
    const int lastCount = record.Finishes.empty() ? -1 : record.Finishes.back();
    open_.emplace(hash, Open{id, record.Number, lastCount});
    started_.push_back({record.Offset, hash, id});
    Keep({hash, std::nullopt, id, std::nullopt, true});
    decision.open = true;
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
            if (const auto now = FindId(change->hash, *change->after); now != open_.end())
                open_.erase(now);
        if (change->before)
            open_.emplace(change->hash, *change->before);
        if (change->started)
            started_.pop_back();
        if (change->unstarted)
            started_.push_front(*change->unstarted);
    }
    changes_.clear();
    marked_ = false;
}
