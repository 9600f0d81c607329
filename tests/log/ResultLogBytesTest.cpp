#include "log/ResultLog.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

const std::string Path(ResultLogPath);

// "Иванов" and "Анна Мария" in Windows-1251: names reach the file byte for byte.
const std::string Ivanov = "\xC8\xE2\xE0\xED\xEE\xE2";
const std::string AnnaMaria = "\xC0\xED\xED\xE0 \xCC\xE0\xF0\xE8\xFF";

struct BytesCase {
    const char* name;
    std::optional<std::string> existing; // the log before, if there is one
    std::function<void()> run;
    std::string expected;
};

void PetrovIvan() {
    OpenHeader(Path, "Petrov", "Ivan");
}

const std::string Head = "\r\nPetrov Ivan ";

// A file of `size` bytes of 'a' with a 0E at each of the given offsets.
std::string WithMarkers(std::size_t size, std::initializer_list<std::size_t> offsets) {
    std::string bytes(size, 'a');
    for (std::size_t offset : offsets)
        bytes[offset] = '\x0E';
    return bytes;
}

class ResultLogBytes : public ::testing::TestWithParam<BytesCase> {
protected:
    TempDrive drive;
};

TEST_P(ResultLogBytes, LeavesExactlyTheseBytes) {
    const BytesCase& c = GetParam();
    if (c.existing)
        WriteBytes(drive.Log(), *c.existing);
    c.run();
    EXPECT_TRUE(FileHolds(drive.Log(), c.expected));
    EXPECT_FALSE(LogFile.IsOpen());
}

const BytesCase Cases[] = {
    {"FirstRegistrationCreatesTheFile", std::nullopt, PetrovIvan, Head},
    {"NamesAreWrittenAsTyped", std::nullopt, [] { OpenHeader(Path, Ivanov, AnnaMaria); },
     "\r\n" + Ivanov + " " + AnnaMaria + " "},
    {"SpacesInNamesAreKept", std::nullopt, [] { OpenHeader(Path, " a b ", " "); }, "\r\n a b    "},
    {"ExistingFileIsAppendedAfterItsLastByte", "earlier\r\nrun 7"s, PetrovIvan,
     "earlier\r\nrun 7" + Head},
    {"EmptyFileGetsTheRecordAtItsStart", ""s, PetrovIvan, Head},
    {"MarkerInTheTailCutsAtTheEarliest", "\r\nOld One 5\x0E junk \x0E more"s, PetrovIvan,
     "\r\nOld One 5" + Head},
    {"MarkerBeforeTheLast128BytesIsKept", WithMarkers(200, {71}), PetrovIvan,
     WithMarkers(200, {71}) + Head},
    {"MarkerAtTheFirstOfTheLast128BytesCuts", WithMarkers(200, {72, 150}), PetrovIvan,
     std::string(72, 'a') + Head},
    {"SmallFileStartingWithMarkerIsEmptied", "\x0E\r\nOld One 5"s, PetrovIvan, Head},
    {"FileOfExactly128BytesIsSearchedWhole", WithMarkers(128, {0}), PetrovIvan, Head},
    {"EndOfFileByteIsNoMarker", "old\x1A"s, PetrovIvan, "old\x1A" + Head},
    {"RecordHeadOver128BytesArrivesWholeAndInOrder", std::nullopt,
     [] { OpenHeader(Path, std::string(150, 'S'), std::string(140, 'F')); },
     "\r\n" + std::string(150, 'S') + " " + std::string(140, 'F') + " "},
    {"TwoFinishesAppendTwoCountsWithNothingBetween", std::nullopt,
     [] {
         PetrovIvan();
         AppendScore(Path, 7);
         AppendScore(Path, 8);
     },
     Head + "78"},
    {"CountsZeroAndTen", std::nullopt,
     [] {
         PetrovIvan();
         AppendScore(Path, 0);
         AppendScore(Path, 10);
     },
     Head + "010"},
    {"NegativeCountHasAMinusSign", Head, [] { AppendScore(Path, -3); }, Head + "-3"},
    {"ScoreCutsAtAMarkerToo", Head + "\x0E" + "garbage", [] { AppendScore(Path, 9); }, Head + "9"},
    {"SecondRunAddsASecondRecord", Head + "4", [] { OpenHeader(Path, "Sidorova", "Olga"); },
     Head + "4\r\nSidorova Olga "},
    {"FinishBeforeRegistrationAppendsNothing", "earlier"s, [] { AppendScore("", 3); }, "earlier"},
};

INSTANTIATE_TEST_SUITE_P(Table, ResultLogBytes, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
