// Text in terminal columns: widths in characters, cells cut with "…", columns narrowed to fit.
#include "results/Columns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Widths counted eight bytes at a time must agree with a count of the characters one by one,
// whatever the mix of one-, two- and three-byte characters and wherever they fall.
TEST(Utf8Width, CountsCharactersAtAnyLengthAndMix) {
    const std::string characters[] = {"a", " ", "Я", "ё", "…", "№", "␍"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int count = round % 40;
        for (int i = 0; i < count; ++i)
            text += characters[std::uniform_int_distribution<std::size_t>(0, 6)(random)];
        ASSERT_EQ(Utf8Width(text), static_cast<std::size_t>(count)) << text;
    }
}

struct CellCase {
    const char* name;
    std::string text;
    std::size_t width;
    Align align;
    std::string expected;
};

class Cell : public ::testing::TestWithParam<CellCase> {};

TEST_P(Cell, IsPaddedOrCutToItsWidth) {
    std::string line = "|";
    AppendCell(line, GetParam().text, GetParam().width, GetParam().align);
    EXPECT_EQ(line, "|" + GetParam().expected);
    EXPECT_EQ(Utf8Width(line), GetParam().width + 1);
}

const CellCase Cells[] = {
    {"PaddedLeft", "Иван", 6, Align::Left, "Иван  "},
    {"PaddedRight", "10", 4, Align::Right, "  10"},
    {"Exact", "Иван", 4, Align::Left, "Иван"},
    {"CutToItsFirstCharacters", "Иванова", 5, Align::Left, "Иван…"},
    {"CutRightAlignedAlike", "Иванова", 5, Align::Right, "Иван…"},
    {"NoSpaceBeforeTheEllipsis", "Иван Петров", 6, Align::Left, "Иван… "},
    {"OneColumnLeavesTheEllipsis", "Иван", 1, Align::Left, "…"},
    {"NoColumnLeavesNothing", "Иван", 0, Align::Left, ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, Cell, ::testing::ValuesIn(Cells),
                         [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    std::vector<std::size_t> widths;
    std::size_t width;
    std::vector<std::size_t> expected;
};

class Fit : public ::testing::TestWithParam<FitCase> {};

// Columns 1, 2 and 3 give way in that order, none below 4: a line is the widths plus two
// spaces between each two.
TEST_P(Fit, NarrowsInOrderDownToTheNarrowest) {
    std::vector<std::size_t> widths = GetParam().widths;
    FitColumns(widths, {0, 4, 4, 4}, {1, 2, 3}, GetParam().width);
    EXPECT_EQ(widths, GetParam().expected);
}

const FitCase Fits[] = {
    {"FitsAlready", {2, 10, 10, 10}, 38, {2, 10, 10, 10}},
    {"FirstGivesWay", {2, 10, 10, 10}, 34, {2, 6, 10, 10}},
    {"ThenTheNext", {2, 10, 10, 10}, 30, {2, 4, 8, 10}},
    {"AllDownToTheirNarrowest", {2, 10, 10, 10}, 10, {2, 4, 4, 4}},
};

INSTANTIATE_TEST_SUITE_P(Widths, Fit, ::testing::ValuesIn(Fits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
