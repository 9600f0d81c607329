// The cells every output writes, and the summary's figures.
#include "results/Schema.h"
#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/Summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool utf8;
};

class NameEncoding : public ::testing::TestWithParam<Utf8Case> {};

// Only a name that reads as UTF-8 Cyrillic is taken for UTF-8: every name of the log's own
// code page stays as it was, those whose bytes happen to form a UTF-8 character among them.
TEST_P(NameEncoding, IsUtf8OnlyWhereItReadsAsCyrillicText) {
    EXPECT_EQ(ReadsAsUtf8Text(GetParam().bytes), GetParam().utf8);
}

const Utf8Case Names[] = {
    {"Utf8Cyrillic", "Смирнова Ольга", true},
    {"Utf8WithYo", "Ёлкин Пётр", true},
    {"Cp1251Cyrillic", "\xD1\xEC\xE8\xF0\xED\xEE\xE2\xE0", false},
    // "Пётр": CF B8 is a UTF-8 character (U+03F8), the rest is not UTF-8.
    {"Cp1251WithYo", "\xCF\xB8\xF2\xF0", false},
    // "Мё": CC B8 is the combining U+0338, not a letter.
    {"Cp1251PairThatIsUtf8", "\xCC\xB8", false},
    {"Ascii", "Ivanov Ivan", false},
    {"Utf8Latin", "José", false},
    {"Overlong", "\xC0\xB0\xD0\x90", false},
    {"CutShort", "\xD0\x90\xD0", false},
    {"Surrogate", "\xED\xA0\x80\xD0\x90", false},
};

INSTANTIATE_TEST_SUITE_P(Names, NameEncoding, ::testing::ValuesIn(Names),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Text(const Cells& cells, Column column) {
    std::string text;
    cells.AppendText(text, column);
    return text;
}

TEST(RecordCells, HoldEveryColumnsTextAndTheCounts) {
    LogRecord record;
    record.Number = 12;
    record.Participant = "\xC8\xE2\xE0\xED\xEE\xE2 \x01";
    record.Finishes = {7, 10};
    Cells cells;
    MakeCells(record, Controls::AsPictures, cells);
    EXPECT_EQ(Text(cells, Column::Number), "12");
    EXPECT_EQ(Text(cells, Column::Participant), "Иванов ␁");
    EXPECT_EQ(Text(cells, Column::Finishes), "7 10");
    EXPECT_EQ(Text(cells, Column::Result), "10");
    EXPECT_EQ(Text(cells, Column::Share), "100%");
    EXPECT_EQ(Text(cells, Column::Note), "");
    EXPECT_TRUE(cells.counted);
    EXPECT_EQ(cells.counts, record.Finishes);

    // The same cells made again for a record that never finished, written in UTF-8.
    record.Participant = "Смирнова \x01";
    record.Finishes.clear();
    MakeCells(record, Controls::Kept, cells);
    EXPECT_EQ(Text(cells, Column::Participant), "Смирнова \x01");
    EXPECT_EQ(Text(cells, Column::Finishes), "");
    EXPECT_EQ(Text(cells, Column::Share), "");
    EXPECT_EQ(Text(cells, Column::Note), "тест не закончен; записано не в кодировке Windows-1251");
}

struct MadeCase {
    const char* name;
    std::string participant;
    std::string tail;
    std::vector<int> finishes;
    LogRecord::Reading how;
};

class MadeInTheLine : public ::testing::TestWithParam<MadeCase> {};

// A line takes a record's cells straight from its bytes: each text the same as the record's
// Cells hold, appended after what the line has, and each width the text's in characters.
TEST_P(MadeInTheLine, IsTheCellsTextAndWidth) {
    LogRecord record;
    record.Number = 1234;
    record.Participant = GetParam().participant;
    record.Tail = GetParam().tail;
    record.Finishes = GetParam().finishes;
    record.How = GetParam().how;
    record.Length = 40000;
    for (Controls controls : {Controls::Kept, Controls::AsPictures}) {
        Cells cells;
        MakeCells(record, controls, cells);
        RecordCells made(controls);
        made.Take(record);
        const TextWidths widths = made.Widths();
        for (std::size_t i = 0; i < TextColumns.size(); ++i) {
            std::string line = "│";
            made.AppendText(line, TextColumns[i]);
            EXPECT_EQ(line, "│" + Text(cells, TextColumns[i])) << i;
            EXPECT_EQ(widths[i], Utf8Width(line) - 1) << i;
        }
    }
}

std::string EveryHighByte() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

using Reading = LogRecord::Reading;
const MadeCase Made[] = {
    {"Cp1251Finished", "\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED", "", {3, 9, 10}, Reading::Whole},
    {"Utf8NotFinished", "Смирнова Ольга", "", {}, Reading::Whole},
    {"Utf8Finished", "Ёлкин Пётр", "", {10}, Reading::Whole},
    {"Controls", std::string("\x01\x7F\t\r\n\0 Z", 8), "", {0, 0}, Reading::Whole},
    {"EveryHighByte", EveryHighByte(), "", {5}, Reading::Whole},
    {"TailNotDigits", "Ivanov Ivan", "\xEF\xFF\x02", {}, Reading::TailNotDigits},
    {"DigitsDoNotSplit", "\xCF\xB8\xF2\xF0 A", "21", {}, Reading::DigitsDoNotSplit},
    {"NoSeparator", "\xC8\xE2\xE0\xED", "", {}, Reading::NoSeparator},
    {"TooLong", std::string(300, '\xC6'), "", {}, Reading::TooLong},
    {"EmptyName", "", "", {7}, Reading::Whole},
};

INSTANTIATE_TEST_SUITE_P(Records, MadeInTheLine, ::testing::ValuesIn(Made),
                         [](const auto& info) { return std::string(info.param.name); });

struct SummaryCase {
    const char* name;
    std::vector<int> results; // a finished participant's each; -1 for one who did not finish
    std::optional<double> average, median;
};

class SummaryFigures : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryFigures, AreOfThoseWhoFinished) {
    Summary summary;
    for (int result : GetParam().results) {
        LogRecord record;
        if (result >= 0)
            record.Finishes = {result};
        summary.Add(record);
    }
    ASSERT_EQ(summary.Average().has_value(), GetParam().average.has_value());
    if (GetParam().average) {
        EXPECT_DOUBLE_EQ(*summary.Average(), *GetParam().average);
        EXPECT_DOUBLE_EQ(*summary.Median(), *GetParam().median);
    }
}

const SummaryCase Summaries[] = {
    {"NobodyFinished", {-1, -1}, std::nullopt, std::nullopt},
    {"One", {5, -1}, 5, 5},
    {"EvenCount", {7, 8}, 7.5, 7.5},
    {"OddCount", {10, 0, 10}, 20.0 / 3, 10},
    {"MiddleTwoApart", {0, 2, 9, 10}, 5.25, 5.5},
};

INSTANTIATE_TEST_SUITE_P(Classes, SummaryFigures, ::testing::ValuesIn(Summaries),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
