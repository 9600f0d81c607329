// Log bytes read back into records and notes: every byte lands in one of them.
#include "log/ResultLogReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// One line per record, "number@offset [participant] tail -> finishes (reading)", then one per
// note, "kind@offset [bytes]"; control bytes as \xNN so a failure reads plainly.
std::string Shown(std::string_view bytes) {
    // Only bytes below 0x20 are spelled out; DEL and all high bytes pass through as they are,
    // which is why the Cyrillic case expects the raw Windows-1251 bytes in its participant.
    std::string out;
    for (char c : bytes) {
        // Casting to unsigned char keeps a high byte such as 0xC8 at 200; where char is signed it
        // would be negative and wrongly land in the escaped branch.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            char hex[8];
            // The buffer holds the four characters of one escape plus the terminator, e.g. 0x0E
            // becomes \x0E.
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
    }
    // Reached only for a value matching none of the listed enumerators.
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

std::string Describe(const LogContents& log) {
    std::string out;
    for (const LogRecord& r : log.Records) {
        // Offset is where the record's line break begins: in SeveralRecords the second record sits
        // at 7, after the seven bytes of "\r\nA B 5".
        out += std::to_string(r.Number) + "@" + std::to_string(r.Offset) + " [" +
               Shown(r.Participant) + "] " + Shown(r.Tail) + " ->";
        // With no finishes the arrow stands alone, as in RegisteredNeverFinished, before the
        // reading in brackets.
        for (int count : r.Finishes)
            out += " " + std::to_string(count);
        out += " (" + std::string(Name(r.How)) + ")";
        // Records without finishes print no '=' part; the cases show the result as the last
        // finish, so "78" gives =8 and "1010" gives =10.
        if (const auto result = r.Result())
            out += " =" + std::to_string(*result);
        out += "\n";
    }
    // Notes follow all records whatever their offsets, so BytesBeforeTheFirstRecord lists the
    // record at 3 before the note at 0.
    for (const LogNote& n : log.Notes)
        out += std::string(Name(n.What)) + "@" + std::to_string(n.Offset) + " [" + Shown(n.Bytes) +
               "]\n";
    return out;
}

// The name becomes the test's name through the generator at the end, so each must be unique and
// made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class ReadResultLogCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadResultLogCases, GivesTheseRecordsAndNotes) {
    // Whole descriptions are compared, so a failure prints every record and note of both sides.
    EXPECT_EQ(Describe(ReadResultLog(GetParam().bytes)), GetParam().expected);
}

// 130 bytes of whole records, so that what stands before them lies outside the writer's
// look at the last 128 bytes.
const std::string Filler = [] {
    std::string records;
    // Each piece is 11 bytes; the loop stops at 12 pieces, 132 bytes, the first size not below
    // 130.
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
    {"LineBreakAlone", "\r\n", "1@0 []  -> (no separator)\n"},
    {"LoneCarriageReturnStaysInTheRecord", "\r\nA\rB C 1", "1@0 [A\\x0DB C] 1 -> 1 (whole) =1\n"},
    {"BytesBeforeTheFirstRecord", "old\r\nA B 4", "1@3 [A B] 4 -> 4 (whole) =4\nbefore@0 [old]\n"},
    {"NoLineBreakAtAll", "just text", "before@0 [just text]\n"},
    {"MarkerCutsWhatFollowsIt", "\r\nA B 5\x0E\r\nC D 6",
     "1@0 [A B] 5 -> 5 (whole) =5\ncut@7 [\\x0E\\x0D\\x0AC D 6]\n"},
    {"MarkerAtTheStart", "\x0E\r\nA B 1", "cut@0 [\\x0E\\x0D\\x0AA B 1]\n"},
    {"MarkerBeforeTheLastBlockStays", "\r\nX\x0EY Z 3" + Filler,
     [] {
         // The first record "\r\nX\x0EY Z 3" takes 9 bytes, so filler records start at 9, step 11
         // and are numbered from 2; the bound 9 + 132 yields all 12 of them.
         std::string expected = "1@0 [X\\x0EY Z] 3 -> 3 (whole) =3\n";
         for (std::size_t at = 9, n = 2; at < 9 + Filler.size(); at += 11, ++n)
             expected +=
                 std::to_string(n) + "@" + std::to_string(at) + " [Fill Er] 5 -> 5 (whole) =5\n";
         return expected;
     }()},
    {"WindowsCyrillicBytesKept", "\r\n\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED 10",
     "1@0 [\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED] 10 -> 10 (whole) =10\n"},
};

// The parameter's own name is used so each case reports as
// Bytes/ReadResultLogCases.GivesTheseRecordsAndNotes/<name>.
INSTANTIATE_TEST_SUITE_P(Bytes, ReadResultLogCases, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
