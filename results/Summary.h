#pragma once

#include "log/ResultLogReader.h"

#include <array>
#include <cstddef>

// How a class did: who took the test, who finished it, and how many ended with each result.
struct Summary {
    std::size_t participants = 0;
    std::size_t finished = 0;
    std::size_t unread = 0; // records that could not be read as a participant and finishes
    std::array<std::size_t, HighestCount + 1> spread{};

    void Add(const LogRecord& record);
};
