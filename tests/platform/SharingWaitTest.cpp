#include "platform/SharingWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Row {
    const char* name;
    std::vector<int> codes; // what the attempts report, in turn
    int result;
    std::size_t attempts;
};

const Row Rows[] = {
    {"FirstSucceeds", {0}, 0, 1},
    {"OtherFailureIsNotRetried", {5}, 5, 1},
    {"SharingEndsAfterTwoRefusals", {32, 32, 0}, 0, 3},
    {"OtherFailureWhileWaitingEndsTheWait", {32, 2}, 2, 2},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class Retry : public ::testing::TestWithParam<Row> {};

TEST_P(Retry, TriesAgainOnlyWhileTheFileIsShared) {
    const Row& row = GetParam();
    std::size_t made = 0;
    const int result = RetryWhileShared([&] {
        const int code = row.codes.at(std::min(made, row.codes.size() - 1));
        ++made;
        return code;
    });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(made, row.attempts);
}

INSTANTIATE_TEST_SUITE_P(Codes, Retry, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

// Refused every time: the wait ends at its limit with the sharing violation, its last try at
// the limit, and it pauses between tries rather than spinning.
TEST(RetryWhileShared, GivesUpAtItsLimit) {
    constexpr auto limit = 300ms;
    std::vector<Clock::time_point> tries;
    const auto start = Clock::now();
    const int result = RetryWhileShared(
        [&] {
            tries.push_back(Clock::now());
            return 32;
        },
        limit);
    const auto took = Clock::now() - start;
    EXPECT_EQ(result, 32);
    EXPECT_GE(tries.back() - tries.front(), limit);
    EXPECT_LT(took, limit + 5s) << "bounded, with room for a loaded machine";
    // It keeps trying, but pauses of 0.5 ms and more keep it far from a loop without pauses,
    // which would make hundreds of thousands.
    EXPECT_GE(tries.size(), 5u);
    EXPECT_LE(tries.size(), 1000u);
}

} // namespace
