// The teacher's words: every count in a note takes its Russian plural form.
#include "results/RecordText.h"
#include "results/Plural.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A count and the exact text CountOf must give for it.
struct PluralCase {
    std::size_t count;
    const char* expected;
};

class RussianPlural : public ::testing::TestWithParam<PluralCase> {};

// A noun whose three forms differ, so that each case shows which form it got.
constexpr RussianNoun Records{"запись", "записи", "записей"};

// The expected text is the number, a space, and the chosen form of the noun.
TEST_P(RussianPlural, TakesTheFormTheNumberAsks) {
    EXPECT_EQ(CountOf(GetParam().count, Records), GetParam().expected);
}

// A count ending in 1 but not in 11 takes the first form, as with 1, 21, 101 and 1001. One ending
// in 2 to 4 but not in 12 to 14 takes the second. Every other count takes the third: 0, 5, 11 to
// 14, 111, 1011 and 32767.
const PluralCase Plurals[] = {
    {0, "0 записей"},         {1, "1 запись"},        {2, "2 записи"},       {4, "4 записи"},
    {5, "5 записей"},         {10, "10 записей"},     {11, "11 записей"},    {12, "12 записей"},
    {14, "14 записей"},       {15, "15 записей"},     {19, "19 записей"},    {20, "20 записей"},
    {21, "21 запись"},        {22, "22 записи"},      {24, "24 записи"},     {25, "25 записей"},
    {101, "101 запись"},      {111, "111 записей"},   {112, "112 записей"},  {121, "121 запись"},
    {122, "122 записи"},      {1000, "1000 записей"}, {1001, "1001 запись"}, {1011, "1011 записей"},
    {32767, "32767 записей"},
};

// Each case is named by its count, so a failure shows which number got the wrong form.
INSTANTIATE_TEST_SUITE_P(Counts, RussianPlural, ::testing::ValuesIn(Plurals),
                         [](const auto& info) { return std::to_string(info.param.count); });

struct NoteCase {
    const char* name;
    LogNote note;
    const char* expected;
};

class NoteSentence : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteSentence, CountsInTheirPluralForms) {
    EXPECT_EQ(NoteText(GetParam().note), GetParam().expected);
}

using Kind = LogNote::Kind;

// Fields run kind, offset, byte count, then the kept bytes. In MoreThanKept the count is far above
// the LongestKept bytes kept, so the sentence also says how many are shown. EmptyFile has no count
// to put in a plural form.
const NoteCase Notes[] = {
    {"OneByteBefore", {Kind::BytesBeforeFirstRecord, 0, 1, "x"}, "до первой записи 1 байт"},
    {"TwoBytesBefore", {Kind::BytesBeforeFirstRecord, 0, 2, "xy"}, "до первой записи 2 байта"},
    {"FiveBytesBefore", {Kind::BytesBeforeFirstRecord, 0, 5, "12345"}, "до первой записи 5 байт"},
    {"ElevenBytesBefore",
     {Kind::BytesBeforeFirstRecord, 0, 11, std::string(11, 'x')},
     "до первой записи 11 байт"},
    {"TwentyTwoBytesCut",
     {Kind::CutAtMarker, 40, 22, std::string(22, 'x')},
     "байт 0E на смещении 40: следующая запись программы отрежет отсюда 22 байта"},
    {"TwentyOneBytesCut",
     {Kind::CutAtMarker, 0, 21, std::string(21, 'x')},
     "байт 0E на смещении 0: следующая запись программы отрежет отсюда 21 байт"},
    {"MoreThanKept",
     {Kind::BytesBeforeFirstRecord, 0, 68719476736, std::string(LongestKept, '\0')},
     "до первой записи 68719476736 байт, показаны первые 32767 байт"},
    {"EmptyFile", {Kind::EmptyFile, 0, 0, {}}, "файл пуст"},
};

INSTANTIATE_TEST_SUITE_P(Notes, NoteSentence, ::testing::ValuesIn(Notes),
                         [](const auto& info) { return std::string(info.param.name); });

// 40002 ends in 2, so it takes "байта". The name is kept at LongestKept characters, which the note
// reports as the bytes shown.
TEST(RecordNote, TellsALongRecordsLengthAndWhatIsShown) {
    LogRecord record;
    record.How = LogRecord::Reading::TooLong;
    record.Length = 40002;
    record.Participant.assign(LongestKept, 'N');
    EXPECT_EQ(RecordNote(record), "запись длиной 40002 байта, показаны первые 32767 байт");
}

} // namespace
