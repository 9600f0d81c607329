#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Runs of the program on one log in an order drawn from a seed, each writing as the program
// does: its head at registration; a finish's digits straight after its own record while the
// log still ends with it, else the head again with the digits. Names are drawn from a few, so
// that runs of the same names meet, at once or one after another.
struct InterleavedRuns {
    struct Write {
        std::size_t run = 0;
        std::string bytes;
        bool record = false; // begins a record
    };
    std::vector<std::string> names;         // of each run, as a record holds them
    std::vector<std::vector<int>> finishes; // of each run, in order
    std::vector<Write> writes;              // in the log's order
    std::vector<std::size_t> recordRun;     // the run that wrote each record, by its number - 1

    std::string Bytes() const {
        std::string bytes;
        for (const Write& write : writes)
            bytes += write.bytes;
        return bytes;
    }
};

inline InterleavedRuns DrawRuns(std::uint32_t seed, int runs, int names) {
    std::mt19937 random(seed);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    InterleavedRuns drawn;
    // Each run's steps: the registration (-1), then its finishes' counts, never falling.
    std::vector<std::vector<int>> steps(static_cast<std::size_t>(runs));
    for (int r = 0; r < runs; ++r) {
        const int name = below(names);
        drawn.names.push_back("Name" + std::to_string(name) + " N");
        auto& own = steps[static_cast<std::size_t>(r)];
        own.push_back(-1);
        int count = below(11);
        for (int finishes = below(4); finishes > 0; --finishes) {
            own.push_back(count);
            count += below(11 - count);
        }
        drawn.finishes.emplace_back(own.begin() + 1, own.end());
    }
    std::vector<std::size_t> next(steps.size(), 0);
    std::vector<std::size_t> ownEnd(steps.size(), std::string::npos); // the log's size after
    std::vector<std::size_t> left;
    for (std::size_t r = 0; r < steps.size(); ++r)
        left.push_back(r);
    std::size_t size = 0;
    const auto write = [&](std::size_t run, std::string bytes, bool record) {
        size += bytes.size();
        ownEnd[run] = size;
        if (record)
            drawn.recordRun.push_back(run);
        drawn.writes.push_back({run, std::move(bytes), record});
    };
    while (!left.empty()) {
        // Now and then the oldest run left goes on, so that some runs end before others begin.
        const std::size_t at =
            below(3) == 0 ? 0 : static_cast<std::size_t>(below(static_cast<int>(left.size())));
        const std::size_t run = left[at];
        const int step = steps[run][next[run]++];
        const std::string head = "\r\n" + drawn.names[run] + " ";
        if (step < 0)
            write(run, head, true);
        else if (ownEnd[run] == size)
            write(run, std::to_string(step), false);
        else
            write(run, head + std::to_string(step), true);
        if (next[run] == steps[run].size())
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}
