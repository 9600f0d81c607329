/*
 * Tallies records into counts and a spread indexed by result, from which the average and median
 * are worked out without keeping each result; summaries of several logs add up field by field.
 */
#include "results/Summary.h"

void Summary::Add(const LogRecord& record) {
    ++participants;
    // A record with a result counts as finished; one without a result that was read whole is
    // unfinished but not unread.
    if (const auto result = record.Result()) {
        ++finished;
        ++spread[static_cast<std::size_t>(*result)];
    } else if (record.How != LogRecord::Reading::Whole) {
        ++unread;
    }
}

std::optional<double> Summary::Average() const {
    if (finished == 0)
        return std::nullopt;
    double sum = 0;
    for (std::size_t value = 0; value < spread.size(); ++value)
        sum += static_cast<double>(value * spread[value]);
    return sum / static_cast<double>(finished);
}

std::optional<double> Summary::Median() const {
    if (finished == 0)
        return std::nullopt;
    // The results in order, as the spread holds them: the middle one, or the two middle ones'
    // mean where their count is even.
    const auto at = [&](std::size_t index) {
        std::size_t seen = 0;
        for (std::size_t value = 0; value < spread.size(); ++value) {
            seen += spread[value];
            if (index < seen)
                return static_cast<double>(value);
        }
        return static_cast<double>(HighestCount);
    };
    // With 4 finished, indexes 1 and 2 are the middle pair; with 5, both are index 2.
    return (at((finished - 1) / 2) + at(finished / 2)) / 2;
}

Summary& Summary::operator+=(const Summary& other) {
    participants += other.participants;
    finished += other.finished;
    unread += other.unread;
    for (std::size_t value = 0; value < spread.size(); ++value)
        spread[value] += other.spread[value];
    return *this;
}
