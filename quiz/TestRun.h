#pragma once

#include "quiz/QuestionBank.h"

#include <array>
#include <cstdint>
#include <string>

// The one test run between start and exit: who takes it, how many answers were right, and
// which questions are still open. The windows call the three rules and mirror the flags.
struct TestRun {
    enum class Registration { Accepted, Rejected };
    enum class Answer { Right, Wrong };

    // Names are bytes in the log's code page, kept exactly as typed.
    std::string FirstName;
    std::string Surname;
    std::int32_t CorrectAnswers = 0;
    std::string LogPath;
    // Indexed by question number - 1; both only ever go from true to false.
    std::array<bool, QuestionCount> TileShown = Filled(true);
    std::array<bool, QuestionCount> GroupShown = Filled(true);

    // Stores both names, rejects an empty one (a space is not empty), then writes the
    // record head. An EInOutError passes through with the new values kept.
    Registration RegisterParticipant(const std::string& firstName, const std::string& surname);

    // For a change of question k's checked answer to index. Callers only call it while the
    // question's answers are offered and when the checked answer really changed.
    Answer SelectAnswer(int k, int index);

    std::int32_t FinishTest() const { return CorrectAnswers; }

private:
    static constexpr std::array<bool, QuestionCount> Filled(bool value) {
        std::array<bool, QuestionCount> flags{};
        flags.fill(value);
        return flags;
    }
};
