#include "log/JoinRule.h"

#include <functional>

namespace {

std::size_t HashOf(std::string_view participant) {
    return std::hash<std::string_view>{}(participant);
}

} // namespace

JoinRule::Map::iterator JoinRule::Find(std::size_t hash, std::string_view participant) {
    const auto [from, to] = open_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (names_.Of(it->second.id) == participant)
            return it;
    return open_.end();
}

JoinRule::Map::iterator JoinRule::FindId(std::size_t hash, Id id) {
    const auto [from, to] = open_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (it->second.id == id)
            return it;
    return open_.end();
}

void JoinRule::Keep(std::size_t hash, std::optional<Open> before, std::optional<Id> after) {
    if (marked_)
        changes_.push_back({hash, before, after});
}

JoinRule::Decision JoinRule::Take(const LogRecord& record, Id id) {
    // Nothing waits, as on a log no class shared: a record with counts is a participant alone.
    if (record.How != LogRecord::Reading::Whole || (!record.Finishes.empty() && !Waiting()))
        return {Decision::Kind::Starts, id, false, std::nullopt};
    const std::size_t hash = HashOf(record.Participant);
    const auto found = Find(hash, record.Participant);
    if (!record.Finishes.empty() && found != open_.end()) {
        Open& earlier = found->second;
        // A finish writes the head again only where another record came after the pupil's:
        // one right after it is another run, as are counts that fall.
        if (record.Number != earlier.last + 1 &&
            (earlier.lastCount < 0 || record.Finishes.front() >= earlier.lastCount)) {
            Keep(hash, earlier, earlier.id);
            earlier.last = record.Number;
            earlier.lastCount = record.Finishes.back();
            return {Decision::Kind::Continues, earlier.id, false, std::nullopt};
        }
    }
    Decision decision{Decision::Kind::Starts, id, false, std::nullopt};
    const bool othersWait = Waiting();
    if (found != open_.end()) {
        // A new run under the same names: the earlier participant takes no more.
        decision.closed = found->second.id;
        Keep(hash, found->second, std::nullopt);
        open_.erase(found);
    }
    // A head without counts waits for its repeats; so does a record with counts among
    // participants that wait, as on a class's log, where it may be a first finish on the head
    // itself.
    if (!record.Finishes.empty() && !othersWait)
        return decision;
    const int lastCount = record.Finishes.empty() ? -1 : record.Finishes.back();
    open_.emplace(hash, Open{id, record.Number, lastCount});
    Keep(hash, std::nullopt, id);
    decision.open = true;
    return decision;
}

void JoinRule::Close(Id participant) {
    const std::size_t hash = HashOf(names_.Of(participant));
    if (const auto found = FindId(hash, participant); found != open_.end()) {
        Keep(hash, found->second, std::nullopt);
        open_.erase(found);
    }
}

void JoinRule::Clear() {
    open_.clear();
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
    }
    changes_.clear();
    marked_ = false;
}
