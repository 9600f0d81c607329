#pragma once

#include "log/ResultLogReader.h"

#include <array>
#include <cstddef>
#include <optional>

// How a class did: who took the test, who finished it, how many records could not be read, and
// how many ended with each result; for one log or added up over several. The one summary of
// every output: the table's, the workbook's sheet, the class window's figures and chart.
struct Summary {
    std::size_t participants = 0;
    std::size_t finished = 0;
    std::size_t unread = 0; // records that could not be read as a participant and finishes
    std::array<std::size_t, HighestCount + 1> spread{};

    void Add(const LogRecord& record);

    // Participants who took the test and did not finish it, the unread among them.
    std::size_t NotFinished() const { return participants - finished; }
    // Of the results of those who finished; none while nobody has.
    std::optional<double> Average() const;
    std::optional<double> Median() const;
    Summary& operator+=(const Summary& other);
    bool operator==(const Summary&) const = default;
};
