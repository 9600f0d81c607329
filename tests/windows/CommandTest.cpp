// The teacher's command on Windows as a user runs it: the program's own c:\result.log by
// default, a table and CSV byte for byte (no CR added to a line break), and the system's
// reasons.
#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDrive.h"
#include "tests/support/win32/Programs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// "Иванов Иван 78", "Петрова Анна 10" and a participant who did not finish, in Windows-1251.
const std::string Fixture = "\r\n\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED 78"
                            "\r\n\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xC0\xED\xED\xE0 10"
                            "\r\nNoFinish Yet ";

// Each test writes Fixture as the TempDrive's log and then runs the results program with the
// drive's root. Relative names such as result.log are then found there.
class Command : public DriveTest {
protected:
    void SetUp() override { WriteBytes(drive.Log(), Fixture); }

    ProgramOutcome Run(const std::vector<std::string>& args) {
        return RunProgram("ulmarika-results.exe", args, drive.Root() + "\\");
    }
};

TEST_F(Command, PrintsTheProgramsOwnLogByDefault) {
    const ProgramOutcome outcome = Run({});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    // The fixture's "78" is shown as finishes "7 8" with result 8, and "10" as result 10. The
    // record that ends in a space without digits is counted as unfinished, so only 8 and 10 get a
    // participant in the last line.
    EXPECT_EQ(outcome.out, "Файл: c:\\result.log\n"
                           "№  Участник      Завершения  Результат  Примечание\n"
                           "1  Иванов Иван   7 8                 8\n"
                           "2  Петрова Анна  10                 10\n"
                           "3  NoFinish Yet                         тест не закончен\n"
                           "Участников: 3, закончили тест: 2\n"
                           "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
                           "Участников  0  0  0  0  0  0  0  0  1  0   1\n");
}

TEST_F(Command, WritesCsvWithItsOwnLineBreaks) {
    const ProgramOutcome outcome = Run({"--csv", "c:\\result.log"});
    EXPECT_EQ(outcome.exit, 0);
    // The unfinished participant keeps empty finish and result fields, so every row still has five
    // columns.
    EXPECT_EQ(outcome.out, "№,Участник,Завершения,Результат,Примечание\r\n"
                           "1,Иванов Иван,7 8,8,\r\n"
                           "2,Петрова Анна,10,10,\r\n"
                           "3,NoFinish Yet,,,тест не закончен\r\n");
}

TEST_F(Command, ReadsALogThatAnotherCopyHolds) {
    // LockHolder holds the log as a writing copy of the program would. Reading must still succeed
    // with exit 0 and add a note about the writer.
    LockHolder writer(drive.Log());
    ASSERT_TRUE(writer.Holding());
    const ProgramOutcome outcome = Run({"result.log"});
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_NE(outcome.out.find("1  Иванов Иван   7 8                 8\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Примечание: во время чтения в файл писала программа"),
              std::string::npos)
        << outcome.out;
}

// Each unreadable name gives one stderr line with the program, the file and the system's reason.
// The readable file is still printed, but exit 1 reports the failures.
TEST_F(Command, NamesAFileItCannotReadAndTheReason) {
    // A folder named like a log makes the "Is a directory" case real. EXPECT rather than ASSERT
    // lets the test reach the removal below even when a check fails.
    std::filesystem::create_directory("c:\\folder.log");
    const ProgramOutcome outcome = Run({"missing.log", "folder.log", "result.log"});
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_EQ(outcome.err, "ulmarika-results: missing.log: No such file or directory\n"
                           "ulmarika-results: folder.log: Is a directory\n");
    EXPECT_NE(outcome.out.find("Иванов Иван"), std::string::npos);
    std::filesystem::remove("c:\\folder.log");
}

} // namespace
