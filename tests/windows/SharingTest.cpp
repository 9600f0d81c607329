// Two processes and one log: while another copy of the program holds c:\result.log, a write
// fails with the system's sharing violation (32) and changes nothing; readers still read; the
// close of the holder ends it.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "platform/ReadOnlyFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"
#include "tests/support/win32/Programs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string Path(ResultLogPath);
const std::string Head = "\r\nPetrov Ivan ";

std::string Outcome(const std::function<void()>& op) {
    try {
        op();
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode()) + " " + e.what();
    }
    return "ok";
}

class Sharing : public DriveTest {};

TEST_F(Sharing, AHeldLogRefusesEveryWriteWithCode32AndKeepsReaders) {
    WriteBytes(drive.Log(), Head + "7");
    {
        HeldLog other(drive.Log());
        ASSERT_TRUE(other.Holding());
        EXPECT_EQ(Outcome([] { AppendScore(Path, 8); }), "32 I/O error 32");
        EXPECT_EQ(Outcome([] { OpenHeader(Path, "Sidorova", "Olga"); }), "32 I/O error 32");
        EXPECT_FALSE(LogFile.IsOpen());

        const FileContents read = ReadWholeFile(drive.Log());
        EXPECT_EQ(read.Error, 0);
        EXPECT_EQ(read.Bytes, Head + "7") << "readers are never kept out";
        EXPECT_TRUE(read.HeldByWriter);
    }
    EXPECT_FALSE(ReadWholeFile(drive.Log()).HeldByWriter);
    EXPECT_EQ(Outcome([] { AppendScore(Path, 8); }), "ok") << "the holder's close ends it";
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "78"));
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
        HeldLog other(drive.Log());
        EXPECT_FALSE(other.Holding());
    }
    mine.WriteInteger(9);
    mine.Close();
    mine.Check();
    EXPECT_TRUE(FileHolds(drive.Log(), Head + "9"));
}

} // namespace
