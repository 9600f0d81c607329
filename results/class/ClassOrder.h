#pragma once

#include "results/ClassModel.h"
#include "results/Schema.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Direction { Ascending, Descending };

// A row of one of the logs shown together.
struct RowRef {
    std::uint32_t log = 0;
    std::uint32_t row = 0;
    bool operator==(const RowRef&) const = default;
};

// A name's bytes (Windows-1251) in lower case, for a search that ignores case.
std::string LowerCase(std::string_view bytes);

// The places of an order whose rows, or their texts, changed: from first up to, not
// including, end; the places before and after hold what they held.
struct PlacesChanged {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The rows of several logs' models in the order a column gives, keeping those whose name
// holds the filter's text. Rows that change are moved to their new place alone, so a log of
// millions of rows follows a new record at the cost of a pass over the order, not a sort.
class ClassOrder {
public:
    explicit ClassOrder(std::vector<ClassModel*> logs);

    void SortBy(Column column, Direction direction);
    // Bytes in Windows-1251, found anywhere in the name whatever the case; empty keeps every
    // row. None: a text the log cannot hold, so no name holds it.
    void Filter(std::optional<std::string> text);
    // Takes in what the models changed since the last call; none when nothing did.
    std::optional<PlacesChanged> Update();

    std::size_t Size() const { return order_.size(); }
    RowRef At(std::size_t place) const { return order_[place]; }
    std::optional<std::size_t> Find(RowRef ref) const;
    const ClassModel& Log(std::uint32_t log) const { return *logs_[log]; }

private:
    std::uint64_t Key(RowRef ref) const;
    bool Less(std::uint64_t keyA, RowRef a, std::uint64_t keyB, RowRef b) const;
    bool Less(RowRef a, RowRef b) const;
    bool Passes(RowRef ref) const;
    void Rebuild();
    // Where the row went, if it passes the filter.
    std::optional<std::size_t> Place(RowRef ref);

    std::vector<ClassModel*> logs_;
    std::vector<RowRef> order_;
    std::vector<std::size_t> known_; // each log's rows at the last look
    Column column_ = Column::Number;
    Direction direction_ = Direction::Ascending;
    std::optional<std::string> filter_ = std::string();
};
