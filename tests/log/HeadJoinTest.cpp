// A log that a class shared, read back with each participant once: a head without counts and
// the repeats of it that carry the counts are one participant.
#include "log/HeadJoin.h"
#include "log/ResultLogReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each record passed on as "number participant: finishes", or "... note" for a note.
class Lines : public LogSink {
public:
    std::vector<std::string> lines;

    void Record(const LogRecord& record) override {
        std::string line = std::to_string(record.Number) + " " + record.Participant + ":";
        for (int count : record.Finishes)
            line += " " + std::to_string(count);
        if (record.How != LogRecord::Reading::Whole)
            line += " unread " + record.Tail;
        lines.push_back(line);
    }
    void Note(const LogNote& note) override {
        lines.push_back("note " + std::to_string(static_cast<int>(note.What)) + " at " +
                        std::to_string(note.Offset));
    }
};

std::vector<std::string> Joined(const std::string& log, std::size_t heldBytes,
                                std::size_t piece = 7) {
    Lines lines;
    HeadJoin join(lines, heldBytes);
    ResultLogReader reader(join);
    // In small pieces, as a stream of the file comes.
    for (std::size_t at = 0; at < log.size(); at += piece)
        reader.Read(std::string_view(log).substr(at, piece));
    reader.End();
    join.End();
    return lines.lines;
}

struct JoinCase {
    const char* name;
    std::string log;
    std::vector<std::string> expected;
    std::size_t heldBytes = HeadJoin::DefaultHeld;
};

const JoinCase Cases[] = {
    {"ALogNobodySharedPassesAsItIs",
     "\r\nA a 7\r\nB b \r\nC c 58",
     {"1 A a: 7", "2 B b:", "3 C c: 5 8"}},
    {"AClassOnOneLogShowsEachPupilOnceWhereTheyRegistered",
     "\r\nA a \r\nB b \r\nC c 5\r\nA a 7\r\nB b 6\r\nA a 8",
     {"1 A a: 7 8", "2 B b: 6", "3 C c: 5"}},
    {"AHeadNothingRepeatsStaysUnfinished",
     "\r\nA a \r\nB b \r\nC c \r\nB b 5",
     {"1 A a:", "2 B b: 5", "3 C c:"}},
    // Had the pupil's record still been the last, a finish would have gone on it.
    {"ARecordRightAfterItsOwnIsAnotherRun",
     "\r\nA a \r\nB b \r\nB b 5\r\nA a 7\r\nA a 8",
     {"1 A a: 7", "2 B b:", "3 B b: 5", "4 A a: 8"}},
    {"AFirstFinishOnTheHeadItselfAndItsRepeat",
     "\r\nA a \r\nB b \r\nC c 8\r\nA a 5\r\nC c 8",
     {"1 A a: 5", "2 B b:", "3 C c: 8 8"}},
    {"ARepeatWithTwoFinishesGivesBoth", "\r\nA a \r\nB b \r\nA a 710", {"1 A a: 7 10", "2 B b:"}},
    {"ASecondRegistrationUnderTheSameNamesIsAnotherRun",
     "\r\nA a \r\nB b \r\nA a 7\r\nA a \r\nB b 4\r\nA a 9",
     {"1 A a: 7", "2 B b: 4", "3 A a: 9"}},
    {"CountsThatFallAreAnotherRun",
     "\r\nA a \r\nB b \r\nA a 7\r\nB b 3\r\nA a 5",
     {"1 A a: 7", "2 B b: 3", "3 A a: 5"}},
    {"RecordsWithCountsOnlyAreNeverJoined",
     "\r\nA a 7\r\nB b 3\r\nA a 9",
     {"1 A a: 7", "2 B b: 3", "3 A a: 9"}},
    {"AnUnreadRecordIsNotJoined", "\r\nA a \r\nA a x7", {"1 A a:", "2 A a: unread x7"}},
    {"NotesKeepTheirPlaceBeforeAndAfterTheRecords",
     "junk\r\nA a \r\nB b \r\nA a 7\x0E cut",
     {"note 1 at 0", "1 A a: 7", "2 B b:", "note 2 at 23"}},
    // Past the bytes it may hold, the oldest head is passed on as it then stands.
    {"TooMuchHeldPassesTheOldestHeadOn",
     "\r\nA a \r\nB b \r\nC c \r\nD d \r\nA a 7",
     {"1 A a:", "2 B b:", "3 C c:", "4 D d:", "5 A a: 7"},
     1},
};

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, PassesEachParticipantOnce) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(Joined(c.log, c.heldBytes), c.expected);
    EXPECT_EQ(Joined(c.log, c.heldBytes, c.log.size()), c.expected) << "read at once";
}

INSTANTIATE_TEST_SUITE_P(Table, Join, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Memory stays bounded only where a record is passed on as soon as no later one can change it.
TEST(HeadJoin, PassesOnWhatNoLaterRecordCanChangeBeforeTheEnd) {
    struct Case {
        const char* log;
        std::vector<std::string> passed; // before the end of the log
    };
    for (const Case& c : std::vector<Case>{
             {"\r\nA a 7\r\nB b 5", {"1 A a: 7", "2 B b: 5"}},
             // A new run under the same names: the earlier head takes no more repeats.
             {"\r\nA a \r\nA a 5\r\nB b 7", {"1 A a:"}},
             {"\r\nA a \r\nB b \r\nA a 7\r\nA a \r\nB b 4", {"1 A a: 7"}},
         }) {
        Lines lines;
        HeadJoin join(lines);
        for (const LogRecord& record : ReadResultLog(c.log).Records)
            join.Record(record);
        EXPECT_EQ(lines.lines, c.passed) << c.log;
    }
}

} // namespace
