/*
 * Checks the fixed question bank: numbering, captions and right answers, exact texts, that every
 * text converts to Windows-1251 at one byte per character, and that IsRightAnswer judges by the
 * index alone. ToWindows1251 converts through iconv and CodePoints counts characters in UTF-8.
 * Equal lengths from the two show that no character needed more than one byte.
 */
#include "quiz/QuestionBank.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Windows-1251 bytes of a UTF-8 text, or nothing when a character has no such byte.
std::optional<std::string> ToWindows1251(std::string_view utf8) {
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // UTF-8 never uses fewer bytes for a character than Windows-1251 does, so the input size plus
    // one is room enough, even for an empty text.
    std::string in(utf8), out(in.size() + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size(), dstLeft = out.size();
    const bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    if (!ok)
        return std::nullopt;
    // dstLeft is the room left unused. For example, six Cyrillic letters are 12 UTF-8 bytes and
    // become 6 bytes, leaving 13 - 6 = 7 to cut.
    out.resize(out.size() - dstLeft);
    return out;
}

std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), which gives one per character
    // of well-formed UTF-8.
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

TEST(QuestionBank, HasTenNumberedEntriesWithTheirRightAnswers) {
    // These are zero-based indices into each question's answers.
    const int right[QuestionCount] = {0, 0, 1, 2, 0, 1, 2, 0, 0, 2};
    for (int k = 1; k <= QuestionCount; ++k) {
        const Question& q = QuestionByNumber(k);
        EXPECT_EQ(q.number, k);
        EXPECT_EQ(q.tile, k);
        EXPECT_EQ(q.pageCaption, "Вопрос " + std::to_string(k));
        EXPECT_EQ(q.rightAnswer, right[k - 1]) << "question " << k;
    }
}

TEST(QuestionBank, KeepsItsTextsCharacterForCharacter) {
    EXPECT_EQ(QuestionByNumber(2).answers[1], "кряк ");
    EXPECT_EQ(QuestionByNumber(6).answers[2], "хитриь в игре");
    EXPECT_EQ(QuestionByNumber(4).answers[0], "\u00B7\tдобровольный выход из компьютерной игры");
    EXPECT_EQ(QuestionByNumber(4).answers[2], "\u00B7\tпроигрыш в компьютерной игре");
    EXPECT_EQ(QuestionByNumber(9).question, "Арена, где сражаются игроки в on-line играх?");
}

TEST(QuestionBank, EveryTextIsOneByteACharacterInWindows1251) {
    for (const Question& q : QuestionBank) {
        std::vector<std::string_view> texts{q.pageCaption, q.question};
        texts.insert(texts.end(), q.answers.begin(), q.answers.end());
        for (std::string_view text : texts) {
            const auto bytes = ToWindows1251(text);
            ASSERT_TRUE(bytes) << "not encodable: " << text;
            EXPECT_EQ(bytes->size(), CodePoints(text)) << text;
        }
    }
    EXPECT_EQ(ToWindows1251(QuestionByNumber(4).answers[1]).value().substr(0, 2), "\xB7\t");
}

TEST(QuestionBank, JudgesByTheIndexAlone) {
    for (int k = 1; k <= QuestionCount; ++k) {
        for (int index = NoAnswer; index <= AnswerCount; ++index)
            EXPECT_EQ(IsRightAnswer(k, index), index == QuestionByNumber(k).rightAnswer)
                << "question " << k << ", index " << index;
    }
    // The same text, wrong in one question and right in the next.
    EXPECT_EQ(QuestionByNumber(5).answers[2], QuestionByNumber(6).answers[1]);
    // The text is the same at index 2 of question 5 and at index 1 of question 6; only the index
    // decides.
    EXPECT_FALSE(IsRightAnswer(5, 2));
    EXPECT_TRUE(IsRightAnswer(6, 1));
}

} // namespace
