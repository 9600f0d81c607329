#pragma once

#include "log/JoinRule.h"
#include "log/ResultLogReader.h"
#include "results/Summary.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One log's class as the teacher's window shows it: a row per participant, as JoinRule
// decides them (the same as the teacher's command shows), and the summary. Records arrive from
// the log's reader; a record that continues an earlier participant joins its row, which keeps
// its place. Rows are numbered from 1 in their order.
//
// The last bytes of a log are not yet certain (a later write may cut them), so a follower
// gives their records as a tail: Settle() takes back whatever the tail changed, and what is
// added after BeginTail() is the tail until the next Settle().
//
// A row keeps its bytes in one buffer for the whole log, so that a log of millions of records
// costs little more memory than its size.
class ClassModel : public LogSink, private JoinRule::Names {
public:
    explicit ClassModel(std::size_t reach = JoinRule::DefaultReach) : rule_(*this, reach) {}
    ClassModel(const ClassModel&) = delete;
    ClassModel& operator=(const ClassModel&) = delete;

    void Record(const LogRecord& record) override;
    void Note(const LogNote& note) override;

    // Forgets every row and note, as for a log read again from its start.
    void Clear();
    void Settle();
    void BeginTail();

    std::size_t Rows() const { return rows_.size(); }
    // The row as a record: its number, its first record's offset, the participant, every
    // finish (a joined row's in the order written), how it read and what the join guessed.
    LogRecord RecordAt(std::size_t row) const;
    std::string_view Participant(std::size_t row) const;
    std::size_t Number(std::size_t row) const { return row + 1; }
    std::optional<int> Result(std::size_t row) const;
    std::size_t FinishCount(std::size_t row) const { return rows_[row].finishes; }
    LogRecord::Reading How(std::size_t row) const { return rows_[row].how; }
    const std::vector<LogNote>& Notes() const { return notes_; }

    // The same summary as the teacher's command gives of the log.
    Summary Totals() const;

    // The rows changed or added since the last call, each once, and whether rows were taken
    // away (those past Rows()): what a view of the rows must look at again.
    struct Changes {
        std::vector<std::size_t> rows;
        bool cleared = false; // every row is new
        bool fewer = false;   // rows were taken away from the end
    };
    Changes TakeChanges();

private:
    struct Row {
        std::uint64_t participantAt = 0;
        std::uint64_t tailAt = 0;
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::uint32_t participantSize = 0;
        std::uint32_t tailSize = 0;
        std::int8_t result = -1;
        LogRecord::Reading how = LogRecord::Reading::Whole;
        std::uint8_t finishes = 0;
        bool sameNames = false;
        std::uint32_t newRunFrom = 0;
    };
    struct Undo {
        std::size_t row;
        Row before;
    };

    std::string_view Bytes(std::uint64_t at, std::uint32_t size) const {
        return std::string_view(bytes_).substr(at, size);
    }
    void Join(std::size_t row, const LogRecord& repeat, bool maybeNewRun);
    void MarkSameNames(std::size_t row);
    void Count(const Row& row, int sign);
    void Touch(std::size_t row);

    std::string bytes_;
    std::vector<Row> rows_;
    std::vector<LogNote> notes_;
    std::string_view Of(std::size_t row) const override { return Participant(row); }
    JoinRule rule_;  // its participants are rows
    Summary totals_; // kept up as rows come, change and go

    // What the tail changed.
    bool inTail_ = false;
    std::size_t settledRows_ = 0;
    std::size_t settledBytes_ = 0;
    std::size_t settledNotes_ = 0;
    std::vector<Undo> undo_;

    std::vector<std::size_t> changed_;
    std::vector<bool> marked_;
    bool cleared_ = false;
    bool fewer_ = false;
};
