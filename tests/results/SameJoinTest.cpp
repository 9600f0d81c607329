// The teacher's command and the class window on the same log: the same participants, with the
// same finishes and the same notes where the join is a guess. The command streams the file;
// the window reads it whole, or follows it as it is written, its last bytes read again at
// every look.
#include "log/JoinRule.h"
#include "platform/ReadOnlyFile.h"
#include "results/ClassModel.h"
#include "results/LogFollower.h"
#include "results/LogStream.h"
#include "results/RecordText.h"
#include "results/Schema.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InterleavedRuns.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// "participant: finishes", then what the join guessed: "new@N" where finish N on may be a new
// run, "same" where another participant of the same names was open at once.
std::string Line(const LogRecord& record) {
    std::string line = record.Participant + ":";
    for (int count : record.Finishes)
        line += " " + std::to_string(count);
    if (record.How != LogRecord::Reading::Whole)
        line += " unread " + record.Tail;
    if (record.NewRunFrom > 0)
        line += " new@" + std::to_string(record.NewRunFrom);
    if (record.SameNames)
        line += " same";
    return line;
}

class Lines : public LogSink {
public:
    std::vector<std::string> lines;
    std::vector<LogRecord> records;
    void Record(const LogRecord& record) override {
        lines.push_back(Line(record));
        records.push_back(record);
    }
    void Note(const LogNote&) override {}
};

std::vector<std::string> Rows(const ClassModel& model) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.Rows(); ++row)
        rows.push_back(Line(model.RecordAt(row)));
    return rows;
}

// A log's writes as a run makes them: each record's head, then its digits.
std::vector<std::string> Writes(const std::string& log) {
    std::vector<std::string> writes;
    for (const LogRecord& record : ReadResultLog(log).Records) {
        const std::string bytes = log.substr(record.Offset, record.Length + 2);
        const std::size_t digits = record.How == LogRecord::Reading::Whole
                                       ? bytes.size() - record.Tail.size()
                                       : bytes.size();
        writes.push_back(bytes.substr(0, digits));
        if (digits < bytes.size())
            writes.push_back(bytes.substr(digits));
    }
    return writes;
}

// The three readings of one log, which must agree.
class Readers {
public:
    std::vector<std::string> Command(const std::string& log) {
        WriteBytes(drive_.Log(), log);
        ReadOnlyFile file(drive_.Log());
        Lines command;
        EXPECT_TRUE(StreamLog(file, command).ok);
        records = command.records;
        return command.lines;
    }

    static std::vector<std::string> WindowAtOnce(const std::string& log) {
        ClassModel window;
        ResultLogReader reader(window);
        reader.Read(log);
        reader.End();
        return Rows(window);
    }

    // The window looks after every write.
    std::vector<std::string> WindowFollowing(const std::vector<std::string>& writes) {
        WriteBytes(drive_.Log(), "");
        ClassModel window;
        LogFollower follower(drive_.Log(), window);
        for (const std::string& bytes : writes) {
            std::ofstream(drive_.Log(), std::ios::binary | std::ios::app) << bytes;
            follower.Look();
        }
        return Rows(window);
    }

    std::vector<LogRecord> records; // the command's last
private:
    TempDrive drive_;
};

struct SameCase {
    const char* name;
    std::string log;
    std::vector<std::string> participants;
};

const SameCase Cases[] = {
    {"ALogNobodySharedPassesAsItIs", "\r\nA a 7\r\nB b \r\nC c 58", {"A a: 7", "B b:", "C c: 5 8"}},
    {"AClassInterleaved",
     "\r\nA a \r\nB b \r\nC c 5\r\nA a 7\r\nB b 6\r\nA a 8",
     {"A a: 7 8 new@2", "B b: 6", "C c: 5"}},
    {"ASecondFinishWhileTheRecordIsLastIsCertain",
     "\r\nA a \r\nB b \r\nA a 710",
     {"A a: 7 10", "B b:"}},
    {"AHeadNothingRepeatsStaysUnfinished",
     "\r\nA a \r\nB b \r\nC c \r\nB b 5",
     {"A a:", "B b: 5", "C c:"}},
    // Had the pupil's record still been the last, a finish would have gone on it.
    {"ARecordRightAfterItsOwnIsAnotherRun",
     "\r\nA a \r\nB b \r\nB b 5\r\nA a 7\r\nA a 8",
     {"A a: 7 same", "B b: same", "B b: 5 same", "A a: 8 same"}},
    {"AFirstFinishOnTheHeadItselfAndItsRepeat",
     "\r\nA a \r\nB b \r\nC c 8\r\nA a 5\r\nC c 8",
     {"A a: 5", "B b:", "C c: 8 8 new@2"}},
    // The pupil started again: the later finish goes to the later run.
    {"ARegistrationAgainUnderTheSameNames",
     "\r\nA a \r\nB b \r\nA a 7\r\nA a \r\nB b 4\r\nA a 9",
     {"A a: 7 same", "B b: 4", "A a: 9 same"}},
    {"CountsThatFallAreAnotherRun",
     "\r\nA a \r\nB b \r\nA a 7\r\nB b 3\r\nA a 5",
     {"A a: 7 same", "B b: 3", "A a: 5 same"}},
    {"AnUnreadRecordIsNotJoined", "\r\nA a \r\nA a x7", {"A a:", "A a: unread x7"}},
    // Попова finishes while her record is last, Васильев registers, she finishes again, he
    // finishes; or he registers and finishes before her second finish.
    {"AFinishOnTheHeadThenARepeat",
     "\r\nПопова Мария 4\r\nВасильев Дмитрий \r\nПопова Мария 5\r\nВасильев Дмитрий 6",
     {"Попова Мария: 4 5 new@2", "Васильев Дмитрий: 6"}},
    {"AFinishOnTheHeadThenARepeatAfterAnotherFinishOnItsHead",
     "\r\nПопова Мария 4\r\nВасильев Дмитрий 6\r\nПопова Мария 5",
     {"Попова Мария: 4 5 new@2", "Васильев Дмитрий: 6"}},
    // Two pupils of the same names register before either finishes: each finish can only be
    // the other's than the record before it.
    {"TwoOfTheSameNamesOverlap",
     "\r\nИванов Иван \r\nИванов Иван \r\nИванов Иван 3\r\nИванов Иван 7",
     {"Иванов Иван: 3 same", "Иванов Иван: 7 same"}},
    {"TwoOfTheSameNamesAmongOthers",
     "\r\nA a \r\nB b \r\nA a \r\nC c \r\nA a 3\r\nA a 7",
     {"A a: 7 same", "B b:", "A a: 3 same", "C c:"}},
    // A retake whose first finish came on its own head: the same bytes as a second finish.
    {"ARetakeFinishedOnItsHead",
     "\r\nКим Ан \r\nЛебедев Максим 3\r\nСемёнова Юлия 6\r\nЛебедев Максим 7",
     {"Ким Ан:", "Лебедев Максим: 3 7 new@2", "Семёнова Юлия: 6"}},
    {"ARetakeRegisteredAmongOthers",
     "\r\nA a 5\r\nB b 6\r\nA a \r\nC c 2\r\nA a 8",
     {"A a: 5 same", "B b: 6", "A a: 8 same", "C c: 2"}},
    {"ThreeOfTheSameNames",
     "\r\nA a \r\nA a \r\nA a \r\nA a 1\r\nA a 2\r\nA a 3",
     {"A a: same", "A a: 1 3 new@2 same", "A a: 2 same"}},
    {"AGuessedRetakeKeepsWhereItBegan",
     "\r\nA a 45\r\nB b \r\nA a 6\r\nB b 1\r\nA a 7",
     {"A a: 4 5 6 7 new@3", "B b: 1"}},
};

class SameJoin : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameJoin, TheCommandAndTheWindowShowTheSameParticipants) {
    const SameCase& c = GetParam();
    // Records of long names first, so that the case's records are the last bytes, which a
    // follower reads again, and the earlier ones are settled.
    std::string before;
    std::vector<std::string> rowsBefore;
    for (const char letter : {'x', 'y', 'z'}) {
        before += "\r\n" + std::string(40, letter) + " " + letter + " 5";
        rowsBefore.push_back(std::string(40, letter) + " " + letter + ": 5");
    }
    for (const bool alone : {true, false}) {
        const std::string log = alone ? c.log : before + c.log;
        std::vector<std::string> expected = alone ? std::vector<std::string>{} : rowsBefore;
        expected.insert(expected.end(), c.participants.begin(), c.participants.end());
        Readers readers;
        EXPECT_EQ(readers.Command(log), expected) << "the command";
        EXPECT_EQ(Readers::WindowAtOnce(log), expected) << "the window reading it at once";
        EXPECT_EQ(readers.WindowFollowing(Writes(log)), expected) << "the window following it";
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, SameJoin, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs drawn from seeds, written as the program writes them, each write looked at by the window.
TEST(SameJoinDrawn, TheCommandAndTheWindowAgreeOnRunsWrittenAsTheProgramWrites) {
    for (const int names : {2, 4, 1000}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const InterleavedRuns runs = DrawRuns(seed, names == 2 ? 24 : 12, names);
            std::vector<std::string> writes;
            for (const InterleavedRuns::Write& write : runs.writes)
                writes.push_back(write.bytes);
            const std::string log = runs.Bytes();
            Readers readers;
            const std::vector<std::string> command = readers.Command(log);
            ASSERT_EQ(Readers::WindowAtOnce(log), command) << "seed " << seed;
            ASSERT_EQ(readers.WindowFollowing(writes), command) << "seed " << seed;
        }
    }
}

// The reach is the rule's, so both readers end a participant at the same byte of the log,
// however large: a repeat further on than the reach from the pupil's first record is a row of
// its own in both.
TEST(SameJoinReach, BothReadersJoinAsFarAsTheReachAndNoFurther) {
    for (const bool within : {true, false}) {
        const std::size_t until =
            within ? JoinRule::DefaultReach - 20 : JoinRule::DefaultReach + 20;
        std::string log = "\r\nA a 5";
        for (std::size_t n = 0; log.size() < until; ++n)
            log += "\r\nF" + std::to_string(n) + " f 3";
        log += "\r\nA a 7";
        Readers readers;
        const std::vector<std::string> command = readers.Command(log);
        ASSERT_FALSE(command.empty());
        if (within) {
            EXPECT_EQ(command.front(), "A a: 5 7 new@2");
            EXPECT_EQ(command.back().substr(0, 1), "F");
        } else {
            EXPECT_EQ(command.front(), "A a: 5");
            EXPECT_EQ(command.back(), "A a: 7");
        }
        EXPECT_EQ(Readers::WindowAtOnce(log), command) << "within the reach: " << within;
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < log.size(); at += 64 * 1024)
            pieces.push_back(log.substr(at, 64 * 1024));
        EXPECT_EQ(readers.WindowFollowing(pieces), command) << "within the reach: " << within;
    }
}

// Every output's note says where a row rests on a guess, in the teacher's words.
TEST(SameJoinNote, SaysWhereTheRowRestsOnAGuess) {
    const std::string log = "\r\nA a 4\r\nB b \r\nB b \r\nA a 5\r\nB b 3\r\nB b 7";
    Readers readers;
    readers.Command(log);
    ClassModel window;
    ResultLogReader reader(window);
    reader.Read(log);
    reader.End();
    ASSERT_EQ(readers.records.size(), 3u);
    ASSERT_EQ(window.Rows(), 3u);
    const std::string retake = "возможно, с завершения 2 — новое прохождение теста";
    const std::string same =
        "есть другой участник с теми же фамилией и именем: чьи результаты чьи, по журналу не "
        "понять";
    const std::string notes[] = {retake, same, same};
    for (std::size_t row = 0; row < 3; ++row) {
        Cells command;
        Cells shown;
        MakeCells(readers.records[row], Controls::Kept, command);
        MakeCells(window.RecordAt(row), Controls::AsPictures, shown);
        EXPECT_EQ(command.note, notes[row]) << "row " << row + 1;
        EXPECT_EQ(shown.note, notes[row]) << "row " << row + 1;
    }
    // Beside the note on a registration that never finished.
    LogRecord unfinished = window.RecordAt(1);
    unfinished.Finishes.clear();
    EXPECT_EQ(RecordNote(unfinished), "тест не закончен; " + same);
}

} // namespace
