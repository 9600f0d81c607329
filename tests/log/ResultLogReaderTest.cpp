// Log bytes read back into records and notes: every byte lands in one of them.
#include "log/ResultLogReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// One line per record, "number@offset [participant] tail -> finishes (reading)", then one per
// note, "kind@offset [bytes]"; control bytes as \xNN so a failure reads plainly.
std::string Shown(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

const char* Name(LogRecord::Reading how) {
    switch (how) {
    case LogRecord::Reading::Whole:
        return "whole";
    case LogRecord::Reading::NoSeparator:
        return "no separator";
    case LogRecord::Reading::TailNotDigits:
        return "not digits";
    case LogRecord::Reading::DigitsDoNotSplit:
        return "no split";
    case LogRecord::Reading::TooLong:
        return "too long";
    }
    return "?";
}

const char* Name(LogNote::Kind kind) {
    switch (kind) {
    case LogNote::Kind::EmptyFile:
        return "empty";
    case LogNote::Kind::BytesBeforeFirstRecord:
        return "before";
    case LogNote::Kind::CutAtMarker:
        return "cut";
    case LogNote::Kind::BeingWritten:
        return "being written";
    }
    return "?";
}

// Lengths shown too: "number@offset+length ...".
enum class Lengths { Hidden, Shown };

std::string Describe(const LogContents& log, Lengths lengths = Lengths::Hidden) {
    const auto length = [&](std::size_t n) {
        return lengths == Lengths::Shown ? "+" + std::to_string(n) : std::string();
    };
    std::string out;
    for (const LogRecord& r : log.Records) {
        out += std::to_string(r.Number) + "@" + std::to_string(r.Offset) + length(r.Length) + " [" +
               Shown(r.Participant) + "] " + Shown(r.Tail) + " ->";
        for (int count : r.Finishes)
            out += " " + std::to_string(count);
        out += " (" + std::string(Name(r.How)) + ")";
        if (const auto result = r.Result())
            out += " =" + std::to_string(*result);
        out += "\n";
    }
    for (const LogNote& n : log.Notes)
        out += std::string(Name(n.What)) + "@" + std::to_string(n.Offset) + length(n.Length) +
               " [" + Shown(n.Bytes) + "]\n";
    return out;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class ReadResultLogCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadResultLogCases, GivesTheseRecordsAndNotes) {
    EXPECT_EQ(Describe(ReadResultLog(GetParam().bytes)), GetParam().expected);
}

// 130 bytes of whole records, so that what stands before them lies outside the writer's
// look at the last 128 bytes.
const std::string Filler = [] {
    std::string records;
    while (records.size() < 130)
        records += "\r\nFill Er 5";
    return records;
}();

const ReadCase Cases[] = {
    {"EmptyFile", "", "empty@0 []\n"},
    {"RegisteredNeverFinished", "\r\nPetrov Ivan ", "1@0 [Petrov Ivan]  -> (whole)\n"},
    {"OneFinish", "\r\nPetrov Ivan 7", "1@0 [Petrov Ivan] 7 -> 7 (whole) =7\n"},
    {"TwoFinishesRunTogether", "\r\nPetrov Ivan 78", "1@0 [Petrov Ivan] 78 -> 7 8 (whole) =8\n"},
    {"TenIsOneCount", "\r\nA B 10", "1@0 [A B] 10 -> 10 (whole) =10\n"},
    {"TenTwice", "\r\nA B 1010", "1@0 [A B] 1010 -> 10 10 (whole) =10\n"},
    {"OneThenTen", "\r\nA B 110", "1@0 [A B] 110 -> 1 10 (whole) =10\n"},
    {"ZerosThenTen", "\r\nA B 0010", "1@0 [A B] 0010 -> 0 0 10 (whole) =10\n"},
    {"ZeroFinish", "\r\nA B 0", "1@0 [A B] 0 -> 0 (whole) =0\n"},
    {"SpacesInNamesStayInTheParticipant", "\r\n Anna Maria  Petrova  3",
     "1@0 [ Anna Maria  Petrova ] 3 -> 3 (whole) =3\n"},
    {"DigitsInANameAreNotAFinish", "\r\nAgent 007 ", "1@0 [Agent 007]  -> (whole)\n"},
    {"SeveralRecords", "\r\nA B 5\r\nC D \r\nE F 99",
     "1@0 [A B] 5 -> 5 (whole) =5\n2@7 [C D]  -> (whole)\n3@13 [E F] 99 -> 9 9 (whole) =9\n"},
    {"FallingDigitsDoNotSplit", "\r\nA B 21", "1@0 [A B] 21 -> (no split)\n"},
    {"ZeroAfterTenDoesNotSplit", "\r\nA B 100", "1@0 [A B] 100 -> (no split)\n"},
    {"TailThatIsNotDigits", "\r\nA B 7x", "1@0 [A B] 7x -> (not digits)\n"},
    {"NegativeCount", "\r\nA B -1", "1@0 [A B] -1 -> (not digits)\n"},
    {"HeadCutBeforeItsSpace", "\r\nPetro", "1@0 [Petro]  -> (no separator)\n"},
    // No name box is ever empty, so a head has two spaces: "Иван 5" is a head cut after the
    // surname's space, with a later finish behind it, not Иван's finish of 5.
    {"OneSpaceIsAHeadCutShort", "\r\n\xC8\xE2\xE0\xED 5",
     "1@0 [\xC8\xE2\xE0\xED 5]  -> (no separator)\n"},
    {"TwoNamesWithoutTheSecondSpace", "\r\nPetrov Ivan", "1@0 [Petrov Ivan]  -> (no separator)\n"},
    {"SurnameAndItsSpaceOnly", "\r\nPetrov \r\nA B 1",
     "1@0 [Petrov ]  -> (no separator)\n2@9 [A B] 1 -> 1 (whole) =1\n"},
    {"LineBreakAlone", "\r\n", "1@0 []  -> (no separator)\n"},
    {"LoneCarriageReturnStaysInTheRecord", "\r\nA\rB C 1", "1@0 [A\\x0DB C] 1 -> 1 (whole) =1\n"},
    {"BytesBeforeTheFirstRecord", "old\r\nA B 4", "1@3 [A B] 4 -> 4 (whole) =4\nbefore@0 [old]\n"},
    {"NoLineBreakAtAll", "just text", "before@0 [just text]\n"},
    {"MarkerCutsWhatFollowsIt", "\r\nA B 5\x0E\r\nC D 6",
     "1@0 [A B] 5 -> 5 (whole) =5\ncut@7 [\\x0E\\x0D\\x0AC D 6]\n"},
    {"MarkerAtTheStart", "\x0E\r\nA B 1", "cut@0 [\\x0E\\x0D\\x0AA B 1]\n"},
    {"MarkerBeforeTheLastBlockStays", "\r\nX\x0EY Z 3" + Filler,
     [] {
         std::string expected = "1@0 [X\\x0EY Z] 3 -> 3 (whole) =3\n";
         for (std::size_t at = 9, n = 2; at < 9 + Filler.size(); at += 11, ++n)
             expected +=
                 std::to_string(n) + "@" + std::to_string(at) + " [Fill Er] 5 -> 5 (whole) =5\n";
         return expected;
     }()},
    {"WindowsCyrillicBytesKept", "\r\n\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED 10",
     "1@0 [\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED] 10 -> 10 (whole) =10\n"},
};

INSTANTIATE_TEST_SUITE_P(Bytes, ReadResultLogCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- read in pieces ----

// The log read whole, as the rules say it plainly: the records end where the cut would begin,
// and each record is the text between two line breaks. The reader that takes the file in
// pieces must give exactly this, wherever the pieces end.
LogContents Model(std::string_view bytes, std::size_t kept) {
    LogContents log;
    if (bytes.empty()) {
        log.Notes.push_back({LogNote::Kind::EmptyFile, 0, 0, {}});
        return log;
    }
    const std::size_t marker = bytes.find('\x0E', bytes.size() > 128 ? bytes.size() - 128 : 0);
    const std::string_view records = bytes.substr(0, marker);
    std::size_t at = records.find("\r\n");
    const std::string_view before = records.substr(0, at);
    if (!before.empty())
        log.Notes.push_back({LogNote::Kind::BytesBeforeFirstRecord, 0, before.size(),
                             std::string(before.substr(0, kept))});
    while (at != std::string_view::npos) {
        const std::size_t next = records.find("\r\n", at + 2);
        const std::string_view text = records.substr(at + 2, next - std::min(next, at + 2));
        LogRecord r;
        r.Number = log.Records.size() + 1;
        r.Offset = at;
        r.Length = text.size();
        const auto spaces = std::count(text.begin(), text.end(), ' ');
        if (text.size() > kept) {
            r.Participant = text.substr(0, kept);
            r.How = LogRecord::Reading::TooLong;
        } else if (spaces < 2) {
            r.Participant = text;
            r.How = LogRecord::Reading::NoSeparator;
        } else {
            const std::size_t space = text.rfind(' ');
            r.Participant = text.substr(0, space);
            r.Tail = text.substr(space + 1);
            const auto split = SplitFinishes(r.Tail);
            if (r.Tail.find_first_not_of("0123456789") != std::string::npos)
                r.How = LogRecord::Reading::TailNotDigits;
            else if (!split)
                r.How = LogRecord::Reading::DigitsDoNotSplit;
            else
                r.Finishes = *split;
        }
        log.Records.push_back(r);
        at = next;
    }
    if (marker != std::string_view::npos)
        log.Notes.push_back({LogNote::Kind::CutAtMarker, marker, bytes.size() - marker,
                             std::string(bytes.substr(marker))});
    return log;
}

LogContents ReadInPieces(std::string_view bytes, const std::vector<std::size_t>& sizes,
                         std::size_t kept) {
    LogContents log;
    struct Collect : LogSink {
        LogContents& log;
        explicit Collect(LogContents& l) : log(l) {}
        void Record(const LogRecord& r) override { log.Records.push_back(r); }
        void Note(const LogNote& n) override { log.Notes.push_back(n); }
    } collect(log);
    ResultLogReader reader(collect, kept);
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        const std::size_t size = sizes.empty() ? bytes.size() : sizes[i % sizes.size()];
        reader.Read(bytes.substr(at, size));
        at += size;
    }
    reader.End();
    return log;
}

// Logs made of the bytes that matter (line breaks, spaces, digits, the marker) around a few
// letters, up to three windows long, read in pieces of one byte, of random sizes, and whole;
// with few bytes kept, records and notes are cut short on the way too.
TEST(ReadingInPieces, GivesWhatTheWholeLogGives) {
    std::mt19937 random(20261217);
    const std::string alphabet = "\r\n\r\n \x0E"
                                 "0123456789110AbZ\xC8";
    int logs = 0, cutShort = 0;
    for (; logs < 3000; ++logs) {
        std::string bytes;
        const int length = std::uniform_int_distribution<int>(0, 400)(random);
        for (int i = 0; i < length; ++i)
            bytes += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                1)(random)];
        const std::size_t kept = logs % 3 == 0 ? 1 + logs % 7 : LongestKept;
        std::vector<std::size_t> sizes;
        for (int i = 0; i < 8; ++i)
            sizes.push_back(std::uniform_int_distribution<std::size_t>(1, 200)(random));
        const std::string expected = Describe(Model(bytes, kept), Lengths::Shown);
        SCOPED_TRACE("log " + std::to_string(logs) + ": " + Shown(bytes));
        ASSERT_EQ(Describe(ReadInPieces(bytes, {1}, kept), Lengths::Shown), expected);
        ASSERT_EQ(Describe(ReadInPieces(bytes, sizes, kept), Lengths::Shown), expected);
        ASSERT_EQ(Describe(ReadInPieces(bytes, {}, kept), Lengths::Shown), expected);
        cutShort += expected.find("too long") != std::string::npos;
    }
    EXPECT_GT(cutShort, 100);
}

// However long a record or the bytes before the first one, what is kept stops at the limit
// and the length counts them all.
TEST(ReadingInPieces, KeepsTheFirstBytesOfAnyLengthAndCountsTheRest) {
    const std::string before(3 * LongestKept, 'x');
    const std::string name(LongestKept + 1, 'N');
    const std::string bytes = before + "\r\n" + name + " F 7\r\nA B 5";
    const LogContents log = ReadInPieces(bytes, {65536}, LongestKept);
    ASSERT_EQ(log.Notes.size(), 1u);
    EXPECT_EQ(log.Notes[0].What, LogNote::Kind::BytesBeforeFirstRecord);
    EXPECT_EQ(log.Notes[0].Length, before.size());
    EXPECT_EQ(log.Notes[0].Bytes, before.substr(0, LongestKept));
    ASSERT_EQ(log.Records.size(), 2u);
    EXPECT_EQ(log.Records[0].How, LogRecord::Reading::TooLong);
    EXPECT_EQ(log.Records[0].Length, name.size() + 4);
    EXPECT_EQ(log.Records[0].Participant, name.substr(0, LongestKept));
    EXPECT_FALSE(log.Records[0].Result());
    EXPECT_EQ(log.Records[1].Result(), 5);
}

} // namespace
