#include "platform/SharingWait.h"

#include "platform/IoCodes.h"

#include <algorithm>
#include <random>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Pauses grow from 1 ms to at most 8 ms: a whole class that met at one instant is let through
// one after the other at about the pace of the flushes, and a lock released late by a
// network share (tens of milliseconds) is taken soon after.
constexpr std::chrono::microseconds FirstPause{1000};
constexpr std::chrono::microseconds LongestPause{8000};

} // namespace

int RetryWhileShared(const std::function<int()>& attempt, std::chrono::milliseconds limit) {
    int code = attempt();
    if (code != IoCode::SharingViolation)
        return code;
    const auto deadline = Clock::now() + limit;
    // Each pause is drawn at random up to its bound, so that copies refused at the same
    // instant do not all try again at the same instant, where only one can win.
    std::minstd_rand random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    auto bound = FirstPause;
    while (code == IoCode::SharingViolation) {
        const auto now = Clock::now();
        if (now >= deadline)
            break;
        std::uniform_int_distribution<long long> draw(bound.count() / 2, bound.count());
        const auto pause = std::chrono::microseconds(draw(random));
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        bound = std::min(bound * 2, LongestPause);
        code = attempt();
    }
    return code;
}
