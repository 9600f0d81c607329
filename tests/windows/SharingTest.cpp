// Two processes and one log: while another copy of the program holds c:\result.log, a write
// fails with the system's sharing violation (32) and changes nothing; readers still read; the
// close of the holder ends it.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "platform/ReadOnlyFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Outcome.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string Path(ResultLogPath);
const std::string Head = "\r\nPetrov Ivan ";

// What a reader gets of the log, and whether it saw a writer holding it.
struct ReadBack {
    std::string bytes;
    int error = 0;
    bool heldByWriter = false;
};

ReadBack ReadLog(const std::string& path) {
    ReadOnlyFile file(path);
    ReadBack read;
    read.error = file.Error();
    if (!file.IsOpen())
        return read;
    read.heldByWriter = file.HeldByWriter();
    read.bytes = ReadToEnd(file);
    read.error = file.Error();
    return read;
}

class Sharing : public DriveTest {};

TEST_F(Sharing, AHeldLogRefusesEveryWriteWithCode32AndKeepsReaders) {
    WriteBytes(drive.Log(), Head + "7");
    {
        LockHolder other(drive.Log());
        ASSERT_TRUE(other.Holding());
        EXPECT_EQ(Outcome([] { AppendScore(Path, 8); }), "32 I/O error 32");
        EXPECT_EQ(Outcome([] { OpenHeader(Path, "Sidorova", "Olga"); }), "32 I/O error 32");
        EXPECT_FALSE(LogFile.IsOpen());

        const ReadBack read = ReadLog(drive.Log());
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(read.bytes, Head + "7") << "readers are never kept out";
        EXPECT_TRUE(read.heldByWriter);
    }
    EXPECT_FALSE(ReadLog(drive.Log()).heldByWriter);
    EXPECT_EQ(Outcome([] { AppendScore(Path, 8); }), "ok") << "the holder's close ends it";
    // The count belongs to the names of the refused registration, not to the record before.
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "7\r\nSidorova Olga 8"));
}

// The program's own open shares with readers only: a second copy cannot take the log while
// this one writes it.
TEST_F(Sharing, AnOpenLogIsRefusedToAnotherProcess) {
    WriteBytes(drive.Log(), Head);
    TextFile mine;
    mine.Assign(Path);
    mine.Append();
    mine.Check();
    {
        LockHolder other(drive.Log());
        EXPECT_FALSE(other.Holding());
    }
    mine.WriteInteger(9);
    mine.Close();
    mine.Check();
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "9"));
}

} // namespace
