// Runs driven through the test-run rules and the real log writer, then read back: every
// participant's text and every finish must come back exactly, whatever the names hold.
#include "log/ResultLog.h"
#include "log/ResultLogReader.h"
#include "log/Windows1251.h"
#include "quiz/TestRun.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 150;
constexpr std::uint32_t Seed = 20261216;

// The bytes a name box lets through: characters of the code page that are not control
// characters (C0, DEL, C1); 98 has no character.
std::vector<char> NameBytes() {
    std::vector<char> bytes;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Windows1251CodePoint(static_cast<unsigned char>(b));
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (!control && c != 0xFFFD)
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

struct Expected {
    std::string participant;
    std::vector<int> finishes;
};

class RoundTrip : public ::testing::Test {
protected:
    std::mt19937 random{Seed};
    const std::vector<char> nameBytes = NameBytes();

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Mostly short names; some long enough that a record head fills more than one block.
    // Spaces and digits come often, as they are what could confuse the reader.
    std::string Name() {
        const int length = Below(8) == 0 ? 60 + Below(80) : 1 + Below(12);
        std::string name;
        for (int i = 0; i < length; ++i) {
            const int pick = Below(10);
            if (pick == 0)
                name += ' ';
            else if (pick == 1)
                name += static_cast<char>('0' + Below(10));
            else
                name += nameBytes[static_cast<std::size_t>(Below(int(nameBytes.size())))];
        }
        return name;
    }

    // One participant: answers and finishes in a random order, each answer only for a
    // question still offered and only for a change of its checked answer, as the window does.
    Expected Run() {
        TestRun run;
        const std::string first = Name(), surname = Name();
        EXPECT_EQ(run.RegisterParticipant(first, surname), TestRun::Registration::Accepted);
        Expected expected{surname + " " + first, {}};
        std::array<int, QuestionCount> checked;
        checked.fill(NoAnswer);
        const int steps = Below(30);
        for (int step = 0; step < steps; ++step) {
            if (Below(4) == 0) {
                const std::int32_t count = run.FinishTest();
                AppendScore(run.LogPath, count);
                expected.finishes.push_back(count);
                continue;
            }
            const int k = 1 + Below(QuestionCount);
            const auto i = static_cast<std::size_t>(k - 1);
            const int index = Below(AnswerCount);
            if (!run.GroupShown[i] || index == checked[i])
                continue;
            checked[i] = index;
            run.SelectAnswer(k, index);
        }
        return expected;
    }
};

TEST_F(RoundTrip, ReaderGivesBackEveryParticipantAndFinish) {
    TempDrive drive;
    std::vector<Expected> runs;
    for (int r = 0; r < Runs; ++r)
        runs.push_back(Run());

    const LogContents log = ReadResultLog(ReadBytes(drive.Log()));
    EXPECT_TRUE(log.Notes.empty());
    ASSERT_EQ(log.Records.size(), runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const LogRecord& record = log.Records[r];
        SCOPED_TRACE("record " + std::to_string(r + 1) + " (seed " + std::to_string(Seed) + ")");
        EXPECT_EQ(record.Number, r + 1);
        EXPECT_EQ(record.How, LogRecord::Reading::Whole);
        EXPECT_EQ(record.Participant, runs[r].participant);
        EXPECT_EQ(record.Finishes, runs[r].finishes);
    }
}

} // namespace
