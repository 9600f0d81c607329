// The class's figures as the window's summary shows them.
#include "results/ClassModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClassTotalsTest, AverageAndMedianOfTheResults) {
    struct Case {
        std::vector<int> results;
        double average, median;
    };
    for (const Case& c : std::vector<Case>{
             {{7}, 7, 7}, {{2, 9}, 5.5, 5.5}, {{10, 0, 5}, 5, 5}, {{1, 1, 8, 10}, 5, 4.5}}) {
        ClassTotals totals;
        for (int result : c.results) {
            ++totals.participants;
            ++totals.finished;
            ++totals.spread[static_cast<std::size_t>(result)];
        }
        ++totals.participants; // one who did not finish counts in neither
        EXPECT_EQ(totals.Average(), c.average);
        EXPECT_EQ(totals.Median(), c.median);
        EXPECT_EQ(totals.NotFinished(), 1u);
    }
    EXPECT_FALSE(ClassTotals{}.Average());
    EXPECT_FALSE(ClassTotals{}.Median());
}

} // namespace
