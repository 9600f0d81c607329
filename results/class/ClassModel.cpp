/*
 * Builds one log's rows from records. JoinRule decides whether each record starts a new row, whose
 * participant and tail bytes are appended to the shared buffer bytes_, or joins an earlier row.
 * Totals stay current because Count takes a row out before each change and puts it back after.
 * Touch queues each changed row once for TakeChanges. BeginTail records the current sizes and the
 * rule's state. Until Settle, Join and MarkSameNames save each row's earlier state, and Settle
 * restores those states and cuts rows, bytes and notes back to the recorded sizes.
 */
#include "results/ClassModel.h"

std::string_view ClassModel::Participant(std::size_t row) const {
    return Bytes(rows_[row].participantAt, rows_[row].participantSize);
}

std::optional<int> ClassModel::Result(std::size_t row) const {
    // A negative stored result, -1 by default, means the row has no result.
    if (rows_[row].result < 0)
        return std::nullopt;
    return rows_[row].result;
}

LogRecord ClassModel::RecordAt(std::size_t index) const {
    const Row& row = rows_[index];
    LogRecord record;
    record.Number = index + 1;
    record.Offset = row.offset;
    record.Length = row.length;
    record.Participant = Participant(index);
    record.Tail = Bytes(row.tailAt, row.tailSize);
    record.How = row.how;
    record.NewRunFrom = row.newRunFrom;
    record.SameNames = row.sameNames;
    // Finishes are split only from a whole reading's digits; a split that fails leaves the list
    // empty.
    if (row.how == LogRecord::Reading::Whole && !record.Tail.empty())
        record.Finishes = SplitFinishes(record.Tail).value_or(std::vector<int>{});
    return record;
}

void ClassModel::Count(const Row& row, int sign) {
    // A sign of -1 becomes the largest size_t, so adding it wraps around to a subtraction: 5
    // participants plus it give 4.
    const auto by = static_cast<std::size_t>(sign);
    totals_.participants += by;
    if (row.result >= 0) {
        totals_.finished += by;
        // The result indexes spread directly, so it must lie within spread's size.
        totals_.spread[static_cast<std::size_t>(row.result)] += by;
    } else if (row.how != LogRecord::Reading::Whole) {
        totals_.unread += by;
    }
}

void ClassModel::Touch(std::size_t row) {
    // marked_ grows on demand and keeps a row from entering changed_ twice.
    if (marked_.size() <= row)
        marked_.resize(row + 1);
    if (!marked_[row]) {
        marked_[row] = true;
        changed_.push_back(row);
    }
}

void ClassModel::Record(const LogRecord& record) {
    // The row count is the index the new row would get.
    const JoinRule::Decision decision = rule_.Take(record, rows_.size());
    if (decision.kind == JoinRule::Decision::Kind::Continues) {
        Join(decision.participant, record, decision.maybeNewRun);
        return;
    }
    Row row;
    row.participantAt = bytes_.size();
    row.participantSize = static_cast<std::uint32_t>(record.Participant.size());
    bytes_ += record.Participant;
    row.tailAt = bytes_.size();
    row.tailSize = static_cast<std::uint32_t>(record.Tail.size());
    bytes_ += record.Tail;
    row.offset = record.Offset;
    row.length = record.Length;
    row.how = record.How;
    row.finishes = static_cast<std::uint8_t>(record.Finishes.size());
    if (const auto result = record.Result())
        row.result = static_cast<std::int8_t>(*result);
    rows_.push_back(row);
    Count(row, +1);
    Touch(rows_.size() - 1);
    // Earlier rows that JoinRule reports as sharing this name are flagged.
    for (const JoinRule::Id same : decision.sameNames)
        MarkSameNames(same);
}

void ClassModel::MarkSameNames(std::size_t index) {
    Row& row = rows_[index];
    // An already flagged row needs neither an undo entry nor a new touch.
    if (row.sameNames)
        return;
    if (inTail_)
        undo_.push_back({index, row});
    row.sameNames = true;
    Touch(index);
}

void ClassModel::Join(std::size_t index, const LogRecord& repeat, bool maybeNewRun) {
    Row& row = rows_[index];
    if (inTail_)
        undo_.push_back({index, row});
    Count(row, -1);
    // newRunFrom is set only once, to the number of the first joined finish; a row with 3 finishes
    // gets 4.
    if (maybeNewRun && row.newRunFrom == 0)
        row.newRunFrom = static_cast<std::uint32_t>(row.finishes) + 1;
    // The joined finishes' digits follow the row's own, as one run would have written them.
    const std::string digits = std::string(Bytes(row.tailAt, row.tailSize)) + repeat.Tail;
    row.tailAt = bytes_.size();
    row.tailSize = static_cast<std::uint32_t>(digits.size());
    bytes_ += digits;
    row.finishes = static_cast<std::uint8_t>(row.finishes + repeat.Finishes.size());
    // This relies on the repeat having at least one finish.
    row.result = static_cast<std::int8_t>(repeat.Finishes.back());
    Count(row, +1);
    Touch(index);
}

void ClassModel::Note(const LogNote& note) {
    notes_.push_back(note);
}

void ClassModel::BeginTail() {
    inTail_ = true;
    // Pairs with rule_.Rewind() in Settle.
    rule_.Mark();
    settledRows_ = rows_.size();
    settledBytes_ = bytes_.size();
    settledNotes_ = notes_.size();
}

void ClassModel::Settle() {
    if (!inTail_)
        return;
    inTail_ = false;
    // Latest first, so that a row joined twice gets its first state back.
    for (auto undo = undo_.rbegin(); undo != undo_.rend(); ++undo) {
        Count(rows_[undo->row], -1);
        // Restoring the saved row also restores its tail's older place in the buffer, which
        // survives the cut below.
        rows_[undo->row] = undo->before;
        Count(rows_[undo->row], +1);
        Touch(undo->row);
    }
    undo_.clear();
    rule_.Rewind();
    if (rows_.size() > settledRows_) {
        for (std::size_t row = settledRows_; row < rows_.size(); ++row)
            Count(rows_[row], -1);
        rows_.resize(settledRows_);
        // fewer_ tells the next TakeChanges that rows past Rows() are gone.
        fewer_ = true;
    }
    bytes_.resize(settledBytes_);
    notes_.resize(settledNotes_);
}

void ClassModel::Clear() {
    inTail_ = false;
    undo_.clear();
    rule_.Clear();
    rows_.clear();
    bytes_.clear();
    notes_.clear();
    totals_ = {};
    changed_.clear();
    marked_.clear();
    // Tells the next TakeChanges that every row is new.
    cleared_ = true;
}

ClassModel::Changes ClassModel::TakeChanges() {
    Changes changes;
    changes.cleared = cleared_;
    changes.fewer = fewer_;
    for (std::size_t row : changed_)
        if (row < rows_.size())
            changes.rows.push_back(row);
    for (std::size_t row : changed_)
        if (row < marked_.size())
            marked_[row] = false;
    changed_.clear();
    cleared_ = false;
    fewer_ = false;
    return changes;
}

Summary ClassModel::Totals() const {
    return totals_;
}
