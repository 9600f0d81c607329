/*
 * Tests TestRun through registration, answer selection and finishing. Registration is accepted
 * only when both names are non-empty, with spaces counting as text. On acceptance it sets LogPath
 * to c:\result.log and writes a line break, the surname, a space, the first name and a space to
 * the log. A rejection writes nothing and leaves LogPath empty. SelectAnswer returns Right or
 * Wrong and updates the per-question TileShown and GroupShown flags. FinishTest returns the count
 * of right answers without changing it.
 */
#include "quiz/TestRun.h"
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Registration = TestRun::Registration;
using Answer = TestRun::Answer;

struct RegistrationCase {
    const char* name;
    std::string firstName;
    std::string surname;
    Registration expected;
};

class RegisterParticipant : public ::testing::TestWithParam<RegistrationCase> {
protected:
    TempDrive drive;
};

TEST_P(RegisterParticipant, StoresBothNamesAndWritesOnlyWhenBothAreGiven) {
    const RegistrationCase& c = GetParam();
    TestRun run;
    // Both names are stored whatever the outcome.
    EXPECT_EQ(run.RegisterParticipant(c.firstName, c.surname), c.expected);
    EXPECT_EQ(run.FirstName, c.firstName);
    EXPECT_EQ(run.Surname, c.surname);
    if (c.expected == Registration::Accepted) {
        EXPECT_EQ(run.LogPath, "c:\\result.log");
        // The fixture's drive puts c:\result.log at drive.Log().
        EXPECT_TRUE(FileHolds(drive.Log(), "\r\n" + c.surname + " " + c.firstName + " "));
    } else {
        EXPECT_EQ(run.LogPath, "");
        EXPECT_FALSE(fs::exists(drive.Log()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegisterParticipant,
    ::testing::Values(RegistrationCase{"BothGiven", "Ivan", "Petrov", Registration::Accepted},
                      RegistrationCase{"FirstNameEmpty", "", "Petrov", Registration::Rejected},
                      RegistrationCase{"SurnameEmpty", "Ivan", "", Registration::Rejected},
                      RegistrationCase{"BothEmpty", "", "", Registration::Rejected},
                      RegistrationCase{"SpacesAreNotEmpty", " ", " ", Registration::Accepted},
                      RegistrationCase{"SpacesAndHyphenKept", " Ivan ", "Petrov-Vodkin",
                                       Registration::Accepted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterParticipantError, PassesThroughWithTheNewValuesKept) {
    TempDrive drive;
    // A folder where the log should be: a failure every system reports the same way.
    fs::create_directory(drive.Log());
    TestRun run;
    try {
        run.RegisterParticipant("Ivan", "Petrov");
        FAIL() << "no error raised";
    } catch (const EInOutError& e) {
        // A folder at the log's path fails with code 5, the code EISDIR maps to.
        EXPECT_EQ(e.ErrorCode(), 5);
    }
    // The names and path are stored before the write fails, so they remain after the error.
    EXPECT_EQ(run.FirstName, "Ivan");
    EXPECT_EQ(run.Surname, "Petrov");
    EXPECT_EQ(run.LogPath, "c:\\result.log");
}

struct SelectionCase {
    const char* name;
    std::vector<std::pair<int, int>> selections; // question, newly checked index
    std::vector<Answer> results;
    std::vector<int> tilesGone;  // questions whose tile was removed
    std::vector<int> groupsGone; // questions withdrawn
    // The number of right answers that FinishTest must count.
    int count;
};

class SelectAnswer : public ::testing::TestWithParam<SelectionCase> {};

// Returns the numbers, from 1, of questions whose flag is false, in ascending order.
std::vector<int> Cleared(const std::array<bool, QuestionCount>& flags) {
    std::vector<int> questions;
    for (int k = 1; k <= QuestionCount; ++k) {
        if (!flags[static_cast<std::size_t>(k - 1)])
            questions.push_back(k);
    }
    return questions;
}

TEST_P(SelectAnswer, FollowsTheQuestionStates) {
    const SelectionCase& c = GetParam();
    TestRun run;
    std::vector<Answer> results;
    for (const auto& [k, index] : c.selections)
        results.push_back(run.SelectAnswer(k, index));
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(Cleared(run.TileShown), c.tilesGone);
    EXPECT_EQ(Cleared(run.GroupShown), c.groupsGone);
    EXPECT_EQ(run.FinishTest(), c.count);
    EXPECT_EQ(run.FinishTest(), c.count) << "finishing changes nothing";
}

constexpr Answer R = Answer::Right;
constexpr Answer W = Answer::Wrong;

// MixedInAnyOrder, traced: question 10 index 2 is right and removes tile 10. Question 4 index 0 is
// wrong and withdraws 4. Question 2 index 0 is right and removes tile 2. Question 2 index 1 is
// then wrong; it withdraws 2 but keeps its point. Question 7 index 2 is right and removes tile 7.
// The count is 3.
const SelectionCase SelectionCases[] = {
    {"NothingSelected", {}, {}, {}, {}, 0},
    {"RightAnswerRemovesTheTileAndKeepsTheGroup", {{3, 1}}, {R}, {3}, {}, 1},
    {"RightThenWrongWithdrawsAndKeepsTheCount", {{3, 1}, {3, 0}}, {R, W}, {3}, {3}, 1},
    {"WrongFirstWithdrawsAndKeepsTheTile", {{1, 2}}, {W}, {}, {1}, 0},
    {"SameTextWrongForFiveRightForSix", {{5, 2}, {6, 1}}, {W, R}, {6}, {5}, 1},
    {"TenRightAnswers",
     {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 1}, {7, 2}, {8, 0}, {9, 0}, {10, 2}},
     {R, R, R, R, R, R, R, R, R, R},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {},
     10},
    {"MixedInAnyOrder",
     {{10, 2}, {4, 0}, {2, 0}, {2, 1}, {7, 2}},
     {R, W, R, W, R},
     {2, 7, 10},
     {2, 4},
     3},
};

INSTANTIATE_TEST_SUITE_P(Table, SelectAnswer, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first finish counts 1 and the second counts 2, and the scores are appended with no
// separator, so the line ends "12". The second count includes the answer given after the first
// finish.
TEST(FinishTest, CountsAnswersGivenAfterAnEarlierFinish) {
    TempDrive drive;
    TestRun run;
    ASSERT_EQ(run.RegisterParticipant("Ivan", "Petrov"), Registration::Accepted);
    run.SelectAnswer(1, 0);
    AppendScore(run.LogPath, run.FinishTest());
    run.SelectAnswer(2, 0);
    AppendScore(run.LogPath, run.FinishTest());
    EXPECT_TRUE(FileHolds(drive.Log(), "\r\nPetrov Ivan 12"));
}

} // namespace
