// The workbook past a sheet's last row, and a workbook that cannot be written. What a
// spreadsheet reads in it is checked by workbook.py with LibreOffice and openpyxl.
#include "results/Workbook.h"
#include "platform/ReadOnlyFile.h"
#include "results/SavedLogs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ShellOutput.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

// What openpyxl reads: each sheet's name and its first column, one line per sheet.
std::string Sheets(const std::string& workbook) {
    const std::string command =
        "/usr/bin/python3 -c 'import openpyxl, sys\n"
        "for s in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
        "    print(s.title + \":\", *[r[0].value for r in s.iter_rows()])' " +
        workbook + " 2>&1";
    return ShellOutput(command);
}

class WorkbookFile : public DriveTest {};

// Records go on on a further sheet, under its own header, none lost and none twice.
TEST_F(WorkbookFile, GoesOnOnAFurtherSheetPastTheLastRow) {
    std::string log;
    for (int i = 1; i <= 10; ++i)
        log += "\r\nN" + std::to_string(i) + " F " + std::to_string(i % 11);
    WriteBytes(drive.Log(), log);
    const std::string path = drive.Root() + "/class.xlsx";
    Workbook workbook(path, FileColumn::Without, 5);
    ReadOnlyFile file(drive.Log());
    ASSERT_TRUE(workbook.Add("result.log", file).ok);
    ASSERT_TRUE(workbook.Close()) << workbook.Failure();
    EXPECT_EQ(Sheets(path),
              "Записи: № 1 2 3 4\n"
              "Записи 2: № 5 6 7 8\n"
              "Записи 3: № 9 10\n"
              "Итоги: Участников Закончили тест Запись не прочитана Средний результат "
              "Медиана None Результат "
              "0 1 2 3 4 5 6 7 8 9 10\n");
}

// Before any log is read.
TEST_F(WorkbookFile, InAFolderThatCannotTakeItSaysSoAtOnce) {
    const Saved saved = SaveLogs({drive.Root() + "/no-such.log"}, drive.Root() + "/gone/class.xlsx",
                                 SavedAs::Workbook);
    EXPECT_EQ(saved.result, Saved::Result::NotWritten);
    EXPECT_EQ(saved.failure, drive.Root() + "/gone/class.xlsx: No such file or directory");
}

} // namespace
