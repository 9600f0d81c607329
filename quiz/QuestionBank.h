#pragma once

#include <array>
#include <string_view>

inline constexpr int QuestionCount = 10;
inline constexpr int AnswerCount = 3;
// The answer index of a group with nothing checked.
inline constexpr int NoAnswer = -1;

// One question of the test. Texts are UTF-8; every one of them is encodable in Windows-1251.
struct Question {
    int number;                   // 1 to 10
    std::string_view pageCaption; // "Вопрос <number>"
    std::string_view question;
    std::array<std::string_view, AnswerCount> answers; // top to bottom
    int rightAnswer;                                   // index into answers
    int tile;                                          // the tile a right answer removes
};

extern const std::array<Question, QuestionCount> QuestionBank;

// Question k, for k from 1 to 10.
const Question& QuestionByNumber(int k);

// Judged by the index alone, never by the text: "усилить игрока" is wrong for question 5 and
// right for question 6.
bool IsRightAnswer(int k, int index);
