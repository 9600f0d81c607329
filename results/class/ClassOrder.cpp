#include "results/ClassOrder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <unordered_map>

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
    std::array<std::uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<std::uint16_t>(Lower[byte] * 2);
    table[0xA8] = table[0xB8] = static_cast<std::uint16_t>(0xE5 * 2 + 1);
    return table;
}

constexpr auto Weight = WeightTable();

int CompareNames(std::string_view a, std::string_view b) {
    if (a == b)
        return 0;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto wa = Weight[static_cast<unsigned char>(a[i])];
        const auto wb = Weight[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : 1;
}

} // namespace

std::string LowerCase(std::string_view bytes) {
    std::string lower(bytes);
    for (char& byte : lower)
        byte = static_cast<char>(Lower[static_cast<unsigned char>(byte)]);
    return lower;
}

ClassOrder::ClassOrder(std::vector<ClassModel*> logs) : logs_(std::move(logs)) {
    for (ClassModel* log : logs_)
        log->TakeChanges();
    Rebuild();
}

// The column's order in one number, so that a sort of millions of rows compares numbers
// side by side in memory: names by their first four letters, the rest of a name only where
// those tie.
std::uint64_t ClassOrder::Key(RowRef ref) const {
    const ClassModel& log = *logs_[ref.log];
    const std::uint64_t result = static_cast<std::uint64_t>(log.Result(ref.row).value_or(-1) + 1);
    switch (column_) {
    case Column::File:
    case Column::Number:
        break;
    case Column::Participant: {
        const std::string_view name = log.Participant(ref.row);
        std::uint64_t key = 0;
        for (std::size_t letter = 0; letter < 4; ++letter)
            key = (key << 16) |
                  (letter < name.size() ? Weight[static_cast<unsigned char>(name[letter])] : 0);
        return key;
    }
    case Column::Result:
    case Column::Share:
        return result;
    case Column::Finishes:
        return log.FinishCount(ref.row) * 16 + result;
    case Column::Note:
        // By the notes' kinds: none, "not finished", then the unread records.
        return static_cast<std::uint64_t>(log.How(ref.row)) * 2 + (log.FinishCount(ref.row) == 0);
    }
    return (std::uint64_t{ref.log} << 32) | ref.row;
}

bool ClassOrder::Less(std::uint64_t keyA, RowRef a, std::uint64_t keyB, RowRef b) const {
    int order = keyA == keyB ? 0 : (keyA < keyB ? -1 : 1);
    if (order == 0 && column_ == Column::Participant)
        order = CompareNames(logs_[a.log]->Participant(a.row), logs_[b.log]->Participant(b.row));
    // Rows that tie keep the log's order, whichever way the column goes.
    if (order == 0)
        return std::tie(a.log, a.row) < std::tie(b.log, b.row);
    return direction_ == Direction::Ascending ? order < 0 : order > 0;
}

bool ClassOrder::Less(RowRef a, RowRef b) const {
    return Less(Key(a), a, Key(b), b);
}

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
    const bool logOrder = (column_ == Column::Number || column_ == Column::File) &&
                          direction_ == Direction::Ascending;
    if (logOrder)
        return;
    std::vector<std::pair<std::uint64_t, RowRef>> keyed;
    keyed.reserve(order_.size());
    if (column_ == Column::Participant) {
        // Each name once, put in order, and its place there is the key: a class's log names
        // each pupil many times over the years.
        std::unordered_map<std::string_view, std::uint32_t> ids;
        std::vector<std::string_view> names;
        std::vector<std::uint32_t> idOf;
        idOf.reserve(order_.size());
        for (RowRef ref : order_) {
            const std::string_view name = logs_[ref.log]->Participant(ref.row);
            const auto [at, added] =
                ids.try_emplace(name, static_cast<std::uint32_t>(names.size()));
            if (added)
                names.push_back(name);
            idOf.push_back(at->second);
        }
        std::vector<std::uint32_t> byName(names.size());
        for (std::uint32_t id = 0; id < byName.size(); ++id)
            byName[id] = id;
        std::sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
            return CompareNames(names[a], names[b]) < 0;
        });
        std::vector<std::uint64_t> place(names.size());
        for (std::uint32_t rank = 0; rank < byName.size(); ++rank)
            place[byName[rank]] = rank;
        for (std::size_t i = 0; i < order_.size(); ++i)
            keyed.emplace_back(place[idOf[i]], order_[i]);
    } else {
        for (RowRef ref : order_)
            keyed.emplace_back(Key(ref), ref);
    }
    // The keys now give the whole order: rows that tie keep the log's order.
    const bool up = direction_ == Direction::Ascending;
    std::sort(keyed.begin(), keyed.end(), [up](const auto& a, const auto& b) {
        if (a.first != b.first)
            return up ? a.first < b.first : a.first > b.first;
        return std::tie(a.second.log, a.second.row) < std::tie(b.second.log, b.second.row);
    });
    for (std::size_t place = 0; place < keyed.size(); ++place)
        order_[place] = keyed[place].second;
}

void ClassOrder::SortBy(Column column, Direction direction) {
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

std::optional<std::size_t> ClassOrder::Place(RowRef ref) {
    if (!Passes(ref))
        return std::nullopt;
    const auto at = std::upper_bound(order_.begin(), order_.end(), ref,
                                     [this](RowRef a, RowRef b) { return Less(a, b); });
    const auto place = static_cast<std::size_t>(at - order_.begin());
    order_.insert(at, ref);
    return place;
}

std::optional<PlacesChanged> ClassOrder::Update() {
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
        leave = leave || (!changes.rows.empty() && changes.rows.front() < known_[log]);
        changed[log] = std::move(changes.rows);
    }
    if (!any)
        return std::nullopt;
    const std::size_t before = order_.size();
    if (rebuild) {
        Rebuild();
        return PlacesChanged{0, std::max(before, order_.size())};
    }
    // The places touched: where rows left and where they came in. Each row that came in after
    // another may have moved that one a place on.
    std::size_t first = std::numeric_limits<std::size_t>::max(), last = 0, placed = 0;
    const auto touched = [&](std::size_t place) {
        first = std::min(first, place);
        last = std::max(last, place);
    };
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
            for (std::size_t row = model.Rows(); row < known_[log]; ++row)
                if (const auto place = Find({log, static_cast<std::uint32_t>(row)}))
                    places.push_back(*place);
        }
        std::sort(places.begin(), places.end());
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(*place));
            touched(*place);
        }
    }
    for (std::uint32_t log = 0; log < logs_.size(); ++log) {
        for (std::size_t row : changed[log])
            if (const auto place = Place({log, static_cast<std::uint32_t>(row)})) {
                touched(*place);
                ++placed;
            }
        known_[log] = logs_[log]->Rows();
    }
    if (first > last) // only rows the filter leaves out
        return PlacesChanged{};
    // With fewer or more rows, every place after the first touched holds another row.
    const std::size_t end = order_.size() != before ? std::max(before, order_.size())
                                                    : std::min(last + 1 + placed, order_.size());
    return PlacesChanged{first, end};
}

// Looked for from the end: a follower's rows change mostly at the log's end.
std::optional<std::size_t> ClassOrder::Find(RowRef ref) const {
    const auto at = std::find(order_.rbegin(), order_.rend(), ref);
    if (at == order_.rend())
        return std::nullopt;
    return static_cast<std::size_t>(order_.rend() - at) - 1;
}
