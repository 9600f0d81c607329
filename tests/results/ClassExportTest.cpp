// The class window's "Сохранить как…" and "Открыть в таблице": the same workbook cell for cell
// and the same CSV byte for byte as the teacher's command writes from the same log, over a
// file already there, and nothing written or left beside it when a log cannot be read.
#include "results/ClassWorkbook.h"
#include "results/SavedLogs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include "tests/support/ScopedVariable.h"
#include "tests/support/ShellOutput.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* ResultsCommand = "ulmarika-results.exe";
#else
constexpr const char* ResultsCommand = ULMARIKA_RESULTS_COMMAND;
#endif

// Иванов Иван 7, then Петрова Анна, who finished twice, 9 and 10, in the log's code page: the
// second finish needs a heading of its own.
const std::string TwoFinishes = "\r\n\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED 7"
                                "\r\n\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xC0\xED\xED\xE0 910";

// Drive C is the system's own on Windows: the files of a case go in a folder that goes with it.
class ClassExport : public DriveTest {
protected:
    std::string folder;

    void SetUp() override {
        folder = drive.Root() + "/class-export";
        fs::create_directories(folder);
        WriteBytes(drive.Log(), TwoFinishes);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    ProgramOutcome Command(const std::vector<std::string>& args) const {
        return RunProgram(ResultsCommand, args, {folder, std::nullopt, {}});
    }

    // What the command writes as CSV, and as a workbook named so in the folder.
    std::string CommandCsv() const {
        const ProgramOutcome csv = Command({"--csv", drive.Log()});
        EXPECT_EQ(csv.exit, 0) << csv.err;
        return csv.out;
    }
    std::string CommandWorkbook(const std::string& name) const {
        const ProgramOutcome made = Command({"--xlsx", name, drive.Log()});
        EXPECT_EQ(made.exit, 0) << made.err;
        return folder + "/" + name;
    }

    // Nothing of a staged file is left in the folder.
    std::vector<std::string> Beside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.')
                names.push_back(entry.path().filename().string());
        return names;
    }
};

#ifndef _WIN32
// Every sheet as openpyxl reads it: its name, each cell's coordinate, type and value, the
// filter's range and the widths of the columns that have one.
std::string Cells(const std::string& workbook) {
    const std::string command =
        "/usr/bin/python3 -c 'import openpyxl, sys\n"
        "for s in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
        "    print(\"sheet\", s.title, s.auto_filter.ref, s.freeze_panes)\n"
        "    for k, d in sorted(s.column_dimensions.items()):\n"
        "        print(\"width\", k, d.width)\n"
        "    for row in s.iter_rows():\n"
        "        for c in row:\n"
        "            if c.value is not None:\n"
        "                print(c.coordinate, c.data_type, repr(c.value), c.number_format)' '" +
        workbook + "' 2>&1";
    return ShellOutput(command);
}

TEST_F(ClassExport, WorkbooksAreTheCommandsCellForCell) {
    const std::string command = Cells(CommandWorkbook("command.xlsx"));
    // The second finish is headed, filtered and as wide as the first.
    EXPECT_NE(command.find("sheet Записи A1:G3 A2\n"), std::string::npos) << command;
    EXPECT_NE(command.find("G1 s 'Результат завершения 2'"), std::string::npos) << command;
    EXPECT_NE(command.find("G3 n 10"), std::string::npos) << command;
    EXPECT_NE(command.find("width G "), std::string::npos) << command;

    const std::string saved = folder + "/saved.xlsx";
    const Saved outcome = SaveLogs({drive.Log()}, saved, SavedAs::Workbook);
    ASSERT_TRUE(outcome.Done()) << NotSavedMessage(outcome);
    EXPECT_EQ(Cells(saved), command);

    // "Открыть в таблице" with no program to open it: the workbook stays where it is told.
    std::string opened;
    {
        const ScopedVariable tmpdir("TMPDIR", folder);
        const ScopedVariable path("PATH", folder + "/no-bin");
        const std::string message = OpenLogsInSpreadsheet({drive.Log()});
        const std::string where = "Таблица сохранена здесь: ";
        ASSERT_NE(message.find(where), std::string::npos) << message;
        opened = message.substr(message.find(where) + where.size());
    }
    EXPECT_EQ(Cells(opened), command);
}
#endif

TEST_F(ClassExport, CsvIsTheCommandsByteForByte) {
    const std::string saved = folder + "/saved.csv";
    const Saved outcome = SaveLogs({drive.Log()}, saved, SavedAs::Csv);
    ASSERT_TRUE(outcome.Done()) << NotSavedMessage(outcome);
    EXPECT_EQ(ReadBytes(saved), CommandCsv());
}

// An earlier file of the name is replaced whole, on Windows as on Linux; a log that cannot be
// read leaves it as it was, and nothing beside it.
TEST_F(ClassExport, ReplacesAnEarlierFileOrLeavesItAsItWas) {
    const std::string csv = folder + "/class.csv", xlsx = folder + "/class.xlsx";
    const std::string earlier = "an earlier file, longer than the new CSV is, to be replaced whole";
    const std::vector<std::pair<std::string, SavedAs>> targets = {{csv, SavedAs::Csv},
                                                                  {xlsx, SavedAs::Workbook}};
    for (const auto& [target, format] : targets) {
        SCOPED_TRACE(target);
        WriteBytes(target, earlier);
        const Saved saved = SaveLogs({drive.Log()}, target, format);
        EXPECT_TRUE(saved.Done()) << NotSavedMessage(saved);
        const std::string written = ReadBytes(target);
        if (format == SavedAs::Csv)
            EXPECT_EQ(written, CommandCsv());
        else
            EXPECT_EQ(written.substr(0, 2), "PK");

        const std::string missing = folder + "/missing.log";
        const Saved failed = SaveLogs({drive.Log(), missing}, target, format);
        EXPECT_EQ(failed.result, Saved::Result::LogsUnread);
        EXPECT_NE(NotSavedMessage(failed).find("журнал не прочитан: " + missing), std::string::npos)
            << NotSavedMessage(failed);
        EXPECT_EQ(ReadBytes(target), written);
        EXPECT_EQ(Beside(), std::vector<std::string>{});
    }
}

// The dialog lets the teacher pick the log itself: the results are not written over.
TEST_F(ClassExport, NeverWritesOverALog) {
    for (SavedAs format : {SavedAs::Csv, SavedAs::Workbook}) {
        const Saved saved = SaveLogs({drive.Log()}, drive.Log(), format);
        EXPECT_EQ(saved.result, Saved::Result::OverALog);
        EXPECT_TRUE(FileHolds(drive.Log(), TwoFinishes));
    }
}

} // namespace
