// The teacher's command and the class window on the same log: the same participants, with the
// same finishes and numbers. The command streams the file; the window follows it as it is
// written, a record at a time, its last bytes read again at every look.
#include "platform/ReadOnlyFile.h"
#include "results/ClassModel.h"
#include "results/LogFollower.h"
#include "results/LogStream.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// "number participant: finishes" of a record, its first letter standing for the participant.
std::string Line(const LogRecord& record) {
    std::string line = std::to_string(record.Number) + " " + record.Participant.substr(0, 1) + ":";
    for (int count : record.Finishes)
        line += " " + std::to_string(count);
    return line;
}

class Lines : public LogSink {
public:
    std::vector<std::string> lines;
    void Record(const LogRecord& record) override { lines.push_back(Line(record)); }
    void Note(const LogNote&) override {}
};

// A record written as "A" for A's head alone, "A78" for A's head with its digits. Names are
// long, so that a log of a few records outgrows the last bytes a reader holds back and the
// window's rows are partly settled, partly its tail.
std::string Head(char letter) {
    return "\r\n" + std::string(20, letter) + " " + letter + " ";
}

struct SameCase {
    const char* name;
    std::vector<std::string> records;
    std::vector<std::string> participants;
};

const SameCase Cases[] = {
    {"AloneOnALog", {"A78"}, {"1 A: 7 8"}},
    {"ALogPerMachine", {"A78", "B5", "A9"}, {"1 A: 7 8", "2 B: 5", "3 A: 9"}},
    {"AClassInterleaved", {"A", "B", "C5", "A7", "B6", "A8"}, {"1 A: 7 8", "2 B: 6", "3 C: 5"}},
    {"TheSameNamesTwiceInARow",
     {"A", "B", "B5", "A7", "A8"},
     {"1 A: 7", "2 B:", "3 B: 5", "4 A: 8"}},
    {"CountsThatFall", {"A", "B", "A7", "B3", "A5"}, {"1 A: 7", "2 B: 3", "3 A: 5"}},
    {"ACountOnTheHeadItselfWhileOthersWait",
     {"A", "B", "C8", "A5", "C8"},
     {"1 A: 5", "2 B:", "3 C: 8 8"}},
    {"AHeadNothingRepeats", {"A", "B", "C", "B5"}, {"1 A:", "2 B: 5", "3 C:"}},
    {"ARegistrationAgainUnderTheSameNames",
     {"A", "B", "A7", "A", "B4", "A9"},
     {"1 A: 7", "2 B: 4", "3 A: 9"}},
};

std::vector<std::string> Rows(const ClassModel& model) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.Rows(); ++row)
        rows.push_back(Line(model.RecordAt(row)));
    return rows;
}

class SameJoin : public ::testing::TestWithParam<SameCase> {
protected:
    TempDrive drive;
};

TEST_P(SameJoin, TheCommandAndTheWindowShowTheSameParticipants) {
    const SameCase& c = GetParam();
    const std::string log = drive.Log();
    WriteBytes(log, "");
    ClassModel window;
    LogFollower follower(log, window);
    const auto append = [&](const std::string& bytes) {
        std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
        follower.Look();
    };
    // The window looks after the head and again after the digits, as a run writes them.
    for (const std::string& record : c.records) {
        append(Head(record[0]));
        if (record.size() > 1)
            append(record.substr(1));
    }
    ReadOnlyFile file(log);
    Lines command;
    ASSERT_TRUE(StreamLog(file, command).ok);
    EXPECT_EQ(command.lines, c.participants) << "the command";
    EXPECT_EQ(Rows(window), c.participants) << "the window";
}

INSTANTIATE_TEST_SUITE_P(Logs, SameJoin, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
