/*
 * Registration keeps the names and opens the log record only for two non-empty names. Each answer
 * either removes the question's tile and counts it, or hides the question's answer group.
 */
#include "quiz/TestRun.h"

#include "log/ResultLog.h"

#include <cassert>

TestRun::Registration TestRun::RegisterParticipant(const std::string& firstName,
                                                   const std::string& surname) {
    FirstName = firstName;
    Surname = surname;
    if (FirstName.empty() || Surname.empty())
        return Registration::Rejected;
    LogPath = ResultLogPath;
    OpenHeader(LogPath, Surname, FirstName);
    return Registration::Accepted;
}

TestRun::Answer TestRun::SelectAnswer(int k, int index) {
    assert(k >= 1 && k <= QuestionCount);
    const auto i = static_cast<std::size_t>(k - 1);
    if (IsRightAnswer(k, index)) {
        TileShown[i] = false;
        ++CorrectAnswers;
        return Answer::Right;
    }
    GroupShown[i] = false;
    return Answer::Wrong;
}
