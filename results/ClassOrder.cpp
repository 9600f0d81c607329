/*
 * Keeps one sorted, filtered list of row references over several class logs, and folds
 * Windows-1251 case for comparing and filtering participant names. A new sort, a new filter or a
 * cleared log rebuilds the list from scratch. Otherwise Update takes each log's changes and moves
 * only the rows they touch. known_ holds each log's row count as last seen, which tells rows
 * changed in place apart from rows new at the end.
 */
#include "results/ClassOrder.h"

#include "results/RecordText.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace {

// Windows-1251's upper-case letters and their lower-case ones, beside ASCII's and
// А…Я / а…я, which lie 32 apart.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> OtherCases{{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
    {0xBD, 0xBE},
}};

// Starts from the identity, then lowers ASCII and the contiguous Cyrillic block by adding 32, and
// finally the scattered pairs; 'A' (0x41) becomes 0x61.
constexpr std::array<unsigned char, 256> LowerTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        table[byte] = static_cast<unsigned char>(byte + 32);
    for (int byte = 0xC0; byte <= 0xDF; ++byte)
        table[byte] = static_cast<unsigned char>(byte + 32);
    for (auto [upper, lower] : OtherCases)
        table[upper] = lower;
    return table;
}

constexpr auto Lower = LowerTable();

// Alphabetical order ignoring case: the letters а…я lie in order in the code page, and ё
// comes right after е.
constexpr std::array<std::uint16_t, 256> WeightTable() {
    // Each weight is the lowered byte doubled, so upper and lower case share a weight and an odd
    // weight can sit between two neighbours.
    std::array<std::uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<std::uint16_t>(Lower[byte] * 2);
    // Both bytes get the same odd weight, one above byte 0xE5's doubled weight and one below the
    // next byte's, so they sort right after it.
    table[0xA8] = table[0xB8] = static_cast<std::uint16_t>(0xE5 * 2 + 1);
    return table;
}

constexpr auto Weight = WeightTable();

// Compares by weight first, then puts the shorter name first. Only names equal in both fall back
// to the raw bytes, so different-case spellings still get a fixed order: "AB" sorts before "ab"
// because 'A' is the smaller byte.
int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto wa = Weight[static_cast<unsigned char>(a[i])];
        const auto wb = Weight[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

} // namespace

std::string LowerCase(std::string_view bytes) {
    std::string lower(bytes);
    for (char& byte : lower)
        byte = static_cast<char>(Lower[static_cast<unsigned char>(byte)]);
    return lower;
}

// Pending changes are taken and dropped before the first build, so the first Update sees only
// changes made after construction.
ClassOrder::ClassOrder(std::vector<ClassModel*> logs) : logs_(std::move(logs)) {
    for (ClassModel* log : logs_)
        log->TakeChanges();
    Rebuild();
}

// A missing result counts as -1, so unfinished rows come before every finished one in ascending
// order. Finishes compares the count first and the result second.
bool ClassOrder::Less(RowRef a, RowRef b) const {
    const ClassModel& la = *logs_[a.log];
    const ClassModel& lb = *logs_[b.log];
    int order = 0;
    switch (column_) {
    case ClassColumn::Log:
    case ClassColumn::Number:
        order = std::tie(a.log, a.row) < std::tie(b.log, b.row) ? -1 : (a == b ? 0 : 1);
        break;
    case ClassColumn::Participant:
        order = CompareNames(la.Participant(a.row), lb.Participant(b.row));
        break;
    case ClassColumn::Result:
    case ClassColumn::Share: {
        const int ra = la.Result(a.row).value_or(-1);
        const int rb = lb.Result(b.row).value_or(-1);
        order = ra == rb ? 0 : (ra < rb ? -1 : 1);
        break;
    }
    case ClassColumn::Finishes: {
        const auto fa = std::make_tuple(la.FinishCount(a.row), la.Result(a.row).value_or(-1));
        const auto fb = std::make_tuple(lb.FinishCount(b.row), lb.Result(b.row).value_or(-1));
        order = fa == fb ? 0 : (fa < fb ? -1 : 1);
        break;
    }
    case ClassColumn::Note: {
        const auto na = RecordNote(la.RecordAt(a.row));
        const auto nb = RecordNote(lb.RecordAt(b.row));
        order = na.compare(nb);
        break;
    }
    }
    // Rows that tie keep the log's order, whichever way the column goes.
    if (order == 0)
        return std::tie(a.log, a.row) < std::tie(b.log, b.row);
    return direction_ == Direction::Ascending ? order < 0 : order > 0;
}

// No filter at all lets no row through, while an empty filter lets every row through. The filter
// is already lower case, so only the name is lowered here.
bool ClassOrder::Passes(RowRef ref) const {
    if (!filter_)
        return false;
    if (filter_->empty())
        return true;
    return LowerCase(logs_[ref.log]->Participant(ref.row)).find(*filter_) != std::string::npos;
}

void ClassOrder::Rebuild() {
    order_.clear();
    known_.assign(logs_.size(), 0);
    for (std::size_t log = 0; log < logs_.size(); ++log)
        known_[log] = logs_[log]->Rows();
    for (std::uint32_t log = 0; log < logs_.size(); ++log)
        for (std::uint32_t row = 0; row < logs_[log]->Rows(); ++row)
            if (Passes({log, row}))
                order_.push_back({log, row});
    // Rows are gathered log by log and row by row, which is already the ascending Log and Number
    // order, so only that case skips the sort.
    const bool logOrder = (column_ == ClassColumn::Number || column_ == ClassColumn::Log) &&
                          direction_ == Direction::Ascending;
    if (!logOrder)
        std::sort(order_.begin(), order_.end(), [this](RowRef a, RowRef b) { return Less(a, b); });
}

void ClassOrder::SortBy(ClassColumn column, Direction direction) {
    if (column == column_ && direction == direction_)
        return;
    column_ = column;
    direction_ = direction;
    Rebuild();
}

void ClassOrder::Filter(std::optional<std::string> text) {
    if (text)
        text = LowerCase(*text);
    if (text == filter_)
        return;
    filter_ = std::move(text);
    Rebuild();
}

void ClassOrder::Place(RowRef ref) {
    if (!Passes(ref))
        return;
    // A binary search, so order_ must already be in Less's order.
    const auto at = std::upper_bound(order_.begin(), order_.end(), ref,
                                     [this](RowRef a, RowRef b) { return Less(a, b); });
    order_.insert(at, ref);
}

// Returns false when no log reported anything. Example: with known_ at 5 and changes for rows 2
// and 6, row 2 leaves the order and is placed again, while row 6 is only placed.
bool ClassOrder::Update() {
    std::vector<std::vector<std::size_t>> changed(logs_.size());
    bool rebuild = false;
    bool leave = false; // rows in the order changed or went away
    bool any = false;
    for (std::size_t log = 0; log < logs_.size(); ++log) {
        ClassModel::Changes changes = logs_[log]->TakeChanges();
        rebuild = rebuild || changes.cleared;
        leave = leave || changes.fewer;
        any = any || changes.cleared || changes.fewer || !changes.rows.empty();
        std::sort(changes.rows.begin(), changes.rows.end());
        // After sorting, the smallest changed row tells whether any row already in the order
        // changed.
        leave = leave || (!changes.rows.empty() && changes.rows.front() < known_[log]);
        changed[log] = std::move(changes.rows);
    }
    if (!any)
        return false;
    if (rebuild) {
        Rebuild();
        return true;
    }
    // The changed rows and those gone leave the order, and the changed ones come back each at
    // its place; new rows only come in.
    if (leave) {
        std::vector<std::size_t> places;
        for (std::uint32_t log = 0; log < logs_.size(); ++log) {
            const ClassModel& model = *logs_[log];
            for (std::size_t row : changed[log])
                if (row < known_[log])
                    if (const auto place = Find({log, static_cast<std::uint32_t>(row)}))
                        places.push_back(*place);
            // Rows from the new count up to the old one are gone.
            for (std::size_t row = model.Rows(); row < known_[log]; ++row)
                if (const auto place = Find({log, static_cast<std::uint32_t>(row)}))
                    places.push_back(*place);
        }
        std::sort(places.begin(), places.end());
        // Entries are erased from the highest position down, so each erase leaves the lower
        // positions still valid.
        for (auto place = places.rbegin(); place != places.rend(); ++place)
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(*place));
    }
    for (std::uint32_t log = 0; log < logs_.size(); ++log) {
        for (std::size_t row : changed[log])
            Place({log, static_cast<std::uint32_t>(row)});
        known_[log] = logs_[log]->Rows();
    }
    return true;
}

// Looked for from the end: a follower's rows change mostly at the log's end.
std::optional<std::size_t> ClassOrder::Find(RowRef ref) const {
    const auto at = std::find(order_.rbegin(), order_.rend(), ref);
    if (at == order_.rend())
        return std::nullopt;
    // The reverse position turns into a forward index: with four rows and a match on the last,
    // rend minus at is 4, giving index 3.
    return static_cast<std::size_t>(order_.rend() - at) - 1;
}
