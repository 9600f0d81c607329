// The digits of one record name its finishes without doubt: checked against every way of
// cutting every digit string up to a length, not against the rule the code uses.
#include "log/ResultLogReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t LongestString = 6;

// Every cut of digits into counts written without leading zeros, each from 0 to 10 and none
// below the one before.
void AllSplits(const std::string& digits, std::size_t at, std::vector<int>& counts,
               std::vector<std::vector<int>>& found) {
    if (at == digits.size()) {
        found.push_back(counts);
        return;
    }
    for (std::size_t length = 1; at + length <= digits.size(); ++length) {
        if (length > 1 && digits[at] == '0')
            break;
        const int value = std::stoi(digits.substr(at, length));
        if (value > HighestCount)
            break;
        if (!counts.empty() && value < counts.back())
            continue;
        counts.push_back(value);
        AllSplits(digits, at + length, counts, found);
        counts.pop_back();
    }
}

TEST(SplitFinishes, AgreesWithEverySplitOfEveryDigitString) {
    std::size_t splittable = 0, checked = 0;
    std::string digits;
    // Counts up through every string of each length, like an odometer.
    for (std::size_t length = 0; length <= LongestString; ++length) {
        digits.assign(length, '0');
        for (;;) {
            std::vector<int> counts;
            std::vector<std::vector<int>> found;
            AllSplits(digits, 0, counts, found);
            ASSERT_LE(found.size(), 1u) << "more than one split of \"" << digits << "\"";
            const auto split = SplitFinishes(digits);
            if (found.empty()) {
                ASSERT_FALSE(split) << "\"" << digits << "\" has no split";
            } else {
                ASSERT_TRUE(split) << "\"" << digits << "\" splits";
                ASSERT_EQ(*split, found.front()) << "\"" << digits << "\"";
                ++splittable;
            }
            ++checked;
            std::size_t i = length;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
                break;
            ++digits[i - 1];
        }
    }
    // The enumeration really ran, and both outcomes occurred.
    EXPECT_EQ(checked, 1111111u);
    EXPECT_GT(splittable, 0u);
    EXPECT_LT(splittable, checked);
}

} // namespace
