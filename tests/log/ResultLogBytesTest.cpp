/*
 * Checks the exact bytes the log holds after registrations and finishes, one table row per case.
 * Each row may first write a log, then runs its steps; the test compares the whole file with the
 * expected bytes and requires the log's file to be closed afterwards. Between steps, helpers
 * change the file without going through the log's own calls: they append bytes, replace the file
 * with a copy, or overwrite its last byte. Each row shows where the program cuts at a 0E marker
 * and when a finish writes its record's head again.
 */
#include "log/ResultLog.h"
#include "platform/HostPath.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
    // Runs one or more steps against a fresh log; expected is the whole file afterwards, not just
    // what the steps added.
    std::function<void()> run;
    std::string expected;
};

void PetrovIvan() {
    OpenHeader(Path, "Petrov", "Ivan");
}

const std::string Head = "\r\nPetrov Ivan ";

// A file of `size` bytes of 'a' with a 0E at each of the given offsets.
std::string WithMarkers(std::size_t size, std::initializer_list<std::size_t> offsets) {
    // Each offset must be below size. For size 200, the last 128 bytes start at 200 - 128 = 72, so
    // a marker at 71 lies just outside the searched tail and a marker at 72 is its first byte.
    std::string bytes(size, 'a');
    for (std::size_t offset : offsets)
        bytes[offset] = '\x0E';
    return bytes;
}

std::string LogOnDisk() {
    // The helpers below work on the file this path names on disk, so the program finds changes it
    // did not make itself.
    return HostPath(Path).value();
}

// Another copy of the program, or another program, adding to the log: bytes at its end.
void Add(std::string_view bytes) {
    // Append mode writes at the end whatever the file's size. The temporary stream closes at the
    // end of the statement, so the bytes are in the file before the next step.
    std::ofstream(LogOnDisk(), std::ios::binary | std::ios::app)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The log put back as another file holding the same bytes, as a restore from a copy does.
void ReplaceByACopy() {
    const std::string log = LogOnDisk();
    // Copying, then renaming over the log, gives a different file with the same bytes and size;
    // LogReplacedByACopy expects the head written again even so.
    std::filesystem::copy_file(log, log + ".copy");
    std::filesystem::rename(log + ".copy", log);
}

// The same number of bytes, the last of them different.
void OverwriteLastByte(char c) {
    // Opening for in and out does not truncate, and seekp(-1, end) lands on the last byte: size
    // unchanged, content different.
    std::fstream file(LogOnDisk(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(-1, std::ios::end);
    file.put(c);
}

const std::string OtherHead = "\r\nSidorova Olga ";

class ResultLogBytes : public ::testing::TestWithParam<BytesCase> {
protected:
    // Before each case, so no case starts with a registration left over from the one before;
    // FinishBeforeRegistrationAppendsNothing needs none.
    void SetUp() override { ForgetOwnRecord(); }
    TempDrive drive;
};

TEST_P(ResultLogBytes, LeavesExactlyTheseBytes) {
    const BytesCase& c = GetParam();
    if (c.existing)
        WriteBytes(drive.Log(), *c.existing);
    c.run();
    EXPECT_TRUE(FileHolds(drive.Log(), c.expected));
    // Every step must close the file before it returns, failing or not.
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
         // Counts follow the head and each other with no separator, giving "78".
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
    // Other copies on the same log: a finish lands on this run's own record, written again
    // where the log no longer ends with it.
    {"FinishAfterAnotherRegistrationRepeatsTheHead", std::nullopt,
     [] {
         // Once another head follows this run's, 7 goes after a repeated head; 8 then follows
         // directly, because the log again ends with this run's record.
         PetrovIvan();
         Add(OtherHead);
         AppendScore(Path, 7);
         AppendScore(Path, 8);
     },
     Head + OtherHead + Head + "78"},
    {"FinishAfterAnotherFinishRepeatsTheHeadAgain", std::nullopt,
     [] {
         PetrovIvan();
         Add(OtherHead);
         AppendScore(Path, 7);
         // Even one byte after this run's count makes the next finish repeat the head, so "5"
         // joins "7" and 8 starts a new head.
         Add("5");
         AppendScore(Path, 8);
     },
     Head + OtherHead + Head + "75" + Head + "8"},
    {"MarkerAfterTheRecordIsCutAndTheCountFollowsIt", std::nullopt,
     [] {
         PetrovIvan();
         Add("\x0E left by a crash");
         AppendScore(Path, 7);
     },
     Head + "7"},
    {"CutAtTheRegistrationThenAFinish", WithMarkers(200, {150}),
     [] {
         PetrovIvan();
         AppendScore(Path, 7);
     },
     std::string(150, 'a') + Head + "7"},
    {"MarkerAfterAnotherRecordLeavesItLast", std::nullopt,
     [] {
         PetrovIvan();
         Add(OtherHead + "5\x0E left by a crash");
         AppendScore(Path, 7);
     },
     Head + OtherHead + "5" + Head + "7"},
    {"AnotherProgramsBytesAfterTheRecord", std::nullopt,
     [] {
         PetrovIvan();
         Add("x");
         AppendScore(Path, 7);
     },
     Head + "x" + Head + "7"},
    {"SameSizeWithOtherLastBytes", std::nullopt,
     [] {
         PetrovIvan();
         OverwriteLastByte('_');
         AppendScore(Path, 7);
     },
     "\r\nPetrov Ivan_" + Head + "7"},
    {"LogReplacedByACopy", std::nullopt,
     [] {
         PetrovIvan();
         ReplaceByACopy();
         AppendScore(Path, 7);
     },
     Head + Head + "7"},
    {"HeadOver128BytesRepeatedWhole", std::nullopt,
     [] {
         // A head longer than the 128-byte tail is still repeated whole, not just its last part.
         OpenHeader(Path, std::string(150, 'S'), "F");
         Add(OtherHead);
         AppendScore(Path, 7);
         AppendScore(Path, 8);
     },
     "\r\n" + std::string(150, 'S') + " F " + OtherHead + "\r\n" + std::string(150, 'S') + " F 78"},
};

INSTANTIATE_TEST_SUITE_P(Table, ResultLogBytes, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
