// The teacher's command as a user runs it, on Linux and on Windows alike: its output byte
// for byte (no CR added to a line break), its failures, its exit.
#include "log/Windows1251.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
constexpr const char* ResultsCommand = "ulmarika-results.exe";
#else
constexpr const char* ResultsCommand = ULMARIKA_RESULTS_COMMAND;
#endif

// UTF-8 text in the log's code page, through the decoder's own table.
std::string Cp1251(std::string_view utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        const std::string character(utf8.substr(i, length));
        int b = 0;
        while (b < 256 && Windows1251ToUtf8(std::string(1, static_cast<char>(b))) != character)
            ++b;
        if (b == 256)
            throw std::invalid_argument("not in Windows-1251: " + character);
        bytes += static_cast<char>(b);
        i += length;
    }
    return bytes;
}

// A finish twice, a participant who never finished, ten twice, digits edited by hand, a
// name with a no-break space and a quote, a head cut short after the surname's space with a
// finish behind it, and a record cut off at a 0E.
const std::string Fixture = Cp1251("\r\nИванов Иван 78"
                                   "\r\nПетрова Анна Мария "
                                   "\r\nСидоров Пётр 1010"
                                   "\r\nКузнецов Олег 21"
                                   "\r\nО\u00A0\"Нил\", Ян 0"
                                   "\r\nИван 5") +
                            "\x0E" + Cp1251("\r\nЛишний Л 5");

class Command : public DriveTest {
protected:
    void SetUp() override { WriteBytes(drive.Log(), Fixture); }
    // On Windows drive C is the system's own: what a test makes there goes when it ends.
    void TearDown() override {
        std::error_code ignored;
        for (const std::string& path : made_)
            std::filesystem::remove_all(path, ignored);
    }

    // A file or folder of the drive's root that the test makes.
    std::string Made(const std::string& name) {
        made_.push_back(drive.Root() + "/" + name);
        return made_.back();
    }

    ProgramOutcome Run(const std::vector<std::string>& args,
                       std::optional<std::string> columns = std::nullopt,
                       const std::string& stdoutPath = {}) {
        return RunProgram(ResultsCommand, args, {drive.Root() + "/", columns, stdoutPath});
    }

private:
    std::vector<std::string> made_;
};

TEST_F(Command, PrintsTheLogAsAnAlignedTableWithASummary) {
    const ProgramOutcome outcome = Run({"result.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(
        outcome.out,
        "Файл: result.log\n"
        "№  Участник            Результаты завершений  Результат  Примечание\n"
        "1  Иванов Иван         7 8                            8\n"
        "2  Петрова Анна Мария                                    тест не закончен\n"
        "3  Сидоров Пётр        10 10                         10\n"
        "4  Кузнецов Олег       21                                цифры не делятся на результаты "
        "от 0 до 10\n"
        "5  О\u00A0\"Нил\", Ян         0                              0\n"
        "6  Иван 5                                                запись оборвана: нет пробела "
        "после имени\n"
        "Примечание: байт 0E на смещении 97: следующая запись программы отрежет отсюда "
        "13 байт: «␎␍␊Лишний Л 5»\n"
        "Участников: 6, закончили тест: 3, запись не прочитана: 2\n"
        "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
        "Участников  1  0  0  0  0  0  0  0  1  0   1\n");
}

TEST_F(Command, PrintsCsvForASpreadsheet) {
    const ProgramOutcome outcome = Run({"--csv", "result.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out,
              "№,Участник,Результаты завершений,Результат,Примечание\r\n"
              "1,Иванов Иван,7 8,8,\r\n"
              "2,Петрова Анна Мария,,,тест не закончен\r\n"
              "3,Сидоров Пётр,10 10,10,\r\n"
              "4,Кузнецов Олег,21,,цифры не делятся на результаты от 0 до 10\r\n"
              "5,\"О\u00A0\"\"Нил\"\", Ян\",0,0,\r\n"
              "6,Иван 5,,,запись оборвана: нет пробела после имени\r\n"
              ",\"\x0E\r\nЛишний Л 5\",,,байт 0E на смещении 97: следующая запись программы "
              "отрежет отсюда 13 байт\r\n");
}

// Names typed to look like formulas reach the spreadsheet as text, not as formulas.
TEST_F(Command, KeepsNamesThatLookLikeFormulasAsTextInCsv) {
    WriteBytes(drive.Log(),
               Cp1251("\r\n=HYPERLINK(\"x\") Я 5\r\n@SUM(1) Я 6\r\n+1 -1 7\r\n-Я Я 8"));
    const ProgramOutcome outcome = Run({"--csv", "result.log"});
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out, "№,Участник,Результаты завершений,Результат,Примечание\r\n"
                           "1,\"'=HYPERLINK(\"\"x\"\") Я\",5,5,\r\n"
                           "2,'@SUM(1) Я,6,6,\r\n"
                           "3,'+1 -1,7,7,\r\n"
                           "4,'-Я Я,8,8,\r\n");
}

TEST_F(Command, NamesEachFileInCsvWhenGivenSeveral) {
    WriteBytes(Made("b.log"), Cp1251("\r\nЯ Я 10"));
    const ProgramOutcome outcome = Run({"--csv", "b.log", "b.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out, "Журнал,№,Участник,Результаты завершений,Результат,Примечание\r\n"
                           "b.log,1,Я Я,10,10,\r\n"
                           "b.log,1,Я Я,10,10,\r\n");
}

// A copy of the program writing at that moment never keeps the teacher out, and the report
// says that the log was growing while it was read.
TEST_F(Command, ReadsALogBeingWrittenAndSaysSo) {
    LockHolder writer(drive.Log());
    ASSERT_TRUE(writer.Holding());
    const ProgramOutcome outcome = Run({"result.log"});
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_NE(outcome.out.find("1  Иванов Иван         7 8                            8\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Примечание: во время чтения в файл писала программа: показано "
                               "всё, что она успела записать\n"),
              std::string::npos)
        << outcome.out;
}

// Without a file it reads the log the program writes, wherever drive C lies.
TEST_F(Command, ReadsTheProgramsOwnLogByDefault) {
    const ProgramOutcome byDefault = Run({"--csv"});
    const ProgramOutcome named = Run({"--csv", drive.Log()});
    EXPECT_EQ(byDefault.exit, 0);
    EXPECT_EQ(byDefault.out, named.out);
    EXPECT_NE(byDefault.out.find("Иванов Иван"), std::string::npos);
#ifdef _WIN32
    const std::string ownLog = "c:\\result.log";
#else
    const std::string ownLog = drive.Log();
#endif
    EXPECT_EQ(Run({}).out.rfind("Файл: " + ownLog + "\n", 0), 0u);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    bool printsTheGoodFile;
};

class CommandFails : public Command, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        Command::SetUp();
        std::filesystem::create_directory(Made("folder"));
#ifndef _WIN32
        ::mkfifo(Made("fifo").c_str(), 0600);
#endif
    }
};

// One line per file that cannot be read, naming it and the system's reason; the files that
// can be read still print, and the exit tells that something failed.
TEST_P(CommandFails, NamesTheFileAndTheReasonAndGoesOn) {
    const FailureCase& c = GetParam();
    const ProgramOutcome outcome = Run(c.args);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_NE(outcome.exit, 0);
    EXPECT_EQ(outcome.out.find("Иванов Иван") != std::string::npos, c.printsTheGoodFile)
        << outcome.out;
    EXPECT_TRUE(FileHolds(drive.Log(), Fixture));
}

const FailureCase Failures[] = {
    {"NoSuchFile",
     {"missing.log", "result.log"},
     "ulmarika-results: missing.log: No such file or directory\n",
     true},
    {"AFolder", {"result.log", "folder"}, "ulmarika-results: folder: Is a directory\n", true},
    {"BothInCsv",
     {"--csv", "folder", "result.log", "missing.log"},
     "ulmarika-results: folder: Is a directory\n"
     "ulmarika-results: missing.log: No such file or directory\n",
     true},
#ifndef _WIN32
    // Neither a pipe that nobody writes nor a device that never ends keeps the command: each
    // is refused at once.
    {"AFifoWithoutWriter",
     {"fifo", "result.log"},
     "ulmarika-results: fifo: это канал (FIFO), а не файл журнала\n",
     true},
    {"DevZero",
     {"--csv", "/dev/zero", "result.log"},
     "ulmarika-results: /dev/zero: это устройство, а не файл журнала\n",
     true},
#endif
    {"UnknownOption",
     {"--cvs", "result.log"},
     "ulmarika-results: неизвестный ключ «--cvs»; справка: --help\n",
     false},
    {"WorkbookWithoutName",
     {"--xlsx"},
     "ulmarika-results: после --xlsx нужно имя файла книги; справка: --help\n",
     false},
    {"CsvAndWorkbook",
     {"--csv", "--xlsx", "a.xlsx", "result.log"},
     "ulmarika-results: --csv и --xlsx вместе не задаются; справка: --help\n",
     false},
    // The workbook's name forgotten: the log would be taken for it.
    {"WorkbookOverTheLog",
     {"--xlsx", "result.log"},
     "ulmarika-results: result.log: это журнал; книга поверх журнала не пишется\n",
     false},
    {"WorkbookOverAGivenLog",
     {"--xlsx", "./result.log", "result.log"},
     "ulmarika-results: ./result.log: это журнал; книга поверх журнала не пишется\n",
     false},
    {"WorkbookInAMissingFolder",
     {"--xlsx", "gone/a.xlsx", "result.log"},
     "ulmarika-results: gone/a.xlsx: No such file or directory\n",
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, CommandFails, ::testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.name); });

// Two names of 60 characters and more in an 80-column terminal: every row keeps to the width,
// each long name cut with "…"; without a width the table is as wide as its widest cell, and
// the CSV holds the names whole whatever the width.
TEST_F(Command, KeepsTheTableToTheTerminalsWidthAndNamesWholeElsewhere) {
    const std::string first = "Константинопольская-Рождественская Анна-Мария Виктория";
    const std::string second = "Римская-Корсакова-Оболенская-Нарышкина Елизавета-Прасковья";
    WriteBytes(drive.Log(), Cp1251("\r\n" + first + " 78\r\nЯ Я 5\r\n" + second + " ") + "\r\n" +
                                Cp1251("А Б 10"));
    const ProgramOutcome narrow = Run({"result.log"}, "80");
    EXPECT_EQ(narrow.exit, 0);
    EXPECT_EQ(narrow.out,
              "Файл: result.log\n"
              "№  Участник                   Результаты завершений  Результат  Примечание\n"
              "1  Константинопольская-Рожд…  7 8                            8\n"
              "2  Я Я                        5                              5\n"
              "3  Римская-Корсакова-Оболен…                                    тест не закончен\n"
              "4  А Б                        10                            10\n"
              "Участников: 4, закончили тест: 3\n"
              "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
              "Участников  0  0  0  0  0  1  0  0  1  0   1\n");
    const ProgramOutcome wide = Run({"result.log"});
    EXPECT_NE(wide.out.find("\n1  " + first + "      7 8                            8\n"),
              std::string::npos)
        << wide.out;
    EXPECT_NE(
        wide.out.find("\n3  " + second + "                                    тест не закончен\n"),
        std::string::npos)
        << wide.out;
    const ProgramOutcome csv = Run({"--csv", "result.log"}, "80");
    EXPECT_NE(csv.out.find("\r\n1," + first + ",7 8,8,\r\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\r\n3," + second + ",,,тест не закончен\r\n"), std::string::npos);
}

#ifndef _WIN32
TEST_F(Command, DoesNotPassAFullDiskForAPrintedReport) {
    const ProgramOutcome outcome = Run({"result.log"}, std::nullopt, "/dev/full");
    EXPECT_NE(outcome.exit, 0);
    EXPECT_EQ(outcome.err, "ulmarika-results: стандартный вывод: No space left on device\n");
}
#endif

TEST_F(Command, TellsItsVersionAndHowToUseIt) {
    const ProgramOutcome version = Run({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, std::string("ulmarika-results ") + ULMARIKA_VERSION + "\n");
    const ProgramOutcome help = Run({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(
        help.out.rfind("Использование: ulmarika-results [--csv | --xlsx ТАБЛИЦА] [ФАЙЛ...]\n", 0),
        0u);
    EXPECT_EQ(help.err, "");
}

// A name another program wrote in UTF-8 reads as UTF-8, with a note, in the table and the CSV
// alike; a name of the log's own code page beside it stays as it was.
TEST_F(Command, ShowsANameWrittenInUtf8DecodedWithANote) {
    WriteBytes(drive.Log(), "\r\nСмирнова Ольга 78\r\nЁжик Ёлкин " + Cp1251("\r\nПётр Ёлкин 5"));
    const ProgramOutcome table = Run({"result.log"});
    EXPECT_EQ(table.exit, 0);
    EXPECT_EQ(
        table.out,
        "Файл: result.log\n"
        "№  Участник        Результаты завершений  Результат  Примечание\n"
        "1  Смирнова Ольга  7 8                            8  записано не в кодировке "
        "Windows-1251\n"
        "2  Ёжик Ёлкин                                        тест не закончен; записано не в "
        "кодировке Windows-1251\n"
        "3  Пётр Ёлкин      5                              5\n"
        "Участников: 3, закончили тест: 2\n"
        "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
        "Участников  0  0  0  0  0  1  0  0  1  0   0\n");
    const ProgramOutcome csv = Run({"--csv", "result.log"});
    EXPECT_EQ(csv.out, "№,Участник,Результаты завершений,Результат,Примечание\r\n"
                       "1,Смирнова Ольга,7 8,8,записано не в кодировке Windows-1251\r\n"
                       "2,Ёжик Ёлкин,,,тест не закончен; записано не в кодировке Windows-1251\r\n"
                       "3,Пётр Ёлкин,5,5,\r\n");
}

std::size_t Utf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// In a narrow terminal the note is cut with "…" like the name, so that no row wraps; the
// finishes' heading is cut last.
TEST_F(Command, CutsTheNoteInANarrowTerminal) {
    const ProgramOutcome narrow = Run({"result.log"}, "56");
    EXPECT_EQ(narrow.exit, 0);
    EXPECT_NE(narrow.out.find("\n2  Петрова Анна Ма…                           тест не з…\n"),
              std::string::npos)
        << narrow.out;
    std::size_t start = narrow.out.find("\n№");
    for (std::size_t end; (end = narrow.out.find('\n', start + 1)) != std::string::npos;
         start = end) {
        const std::string line = narrow.out.substr(start + 1, end - start - 1);
        if (line.rfind("Примечание:", 0) != 0) {
            EXPECT_LE(Utf8Characters(line), 56u) << line;
        }
    }
}

// A workbook already there keeps its bytes when the new one cannot be made whole: a log that
// cannot be read, a target that is not a file. One line tells why; nothing of the library's
// own shows, and nothing is left beside the workbook.
struct KeepCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    // The most a file may grow to, in blocks of 512 bytes, as on a full disk; 0 for none.
    int fileBlocks = 0;
};

#ifndef _WIN32
// The command through the shell, its files held to a size: a write past it fails with EFBIG
// instead of ending the program.
std::vector<std::string> LimitedFileSize(int blocks, const std::vector<std::string>& args) {
    std::vector<std::string> shell = {
        "-c", "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec \"$0\" \"$@\"",
        ResultsCommand};
    shell.insert(shell.end(), args.begin(), args.end());
    return shell;
}
#endif

class WorkbookKept : public Command, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(WorkbookKept, WhenTheNewOneCannotBeMade) {
    const std::string workbook = Made("keep.xlsx");
    ASSERT_EQ(Run({"--xlsx", "keep.xlsx", "result.log"}).exit, 0);
    const std::string before = ReadBytes(workbook);
    ASSERT_FALSE(before.empty());
#ifndef _WIN32
    ::mkfifo(Made("fifo").c_str(), 0600);
#endif
#ifdef _WIN32
    const ProgramOutcome outcome = Run(GetParam().args);
#else
    const ProgramOutcome outcome =
        GetParam().fileBlocks == 0
            ? Run(GetParam().args)
            : RunProgram("/bin/sh", LimitedFileSize(GetParam().fileBlocks, GetParam().args),
                         {drive.Root(), std::nullopt, {}});
#endif
    EXPECT_NE(outcome.exit, 0);
    EXPECT_EQ(outcome.err, GetParam().err);
    EXPECT_TRUE(FileHolds(workbook, before));
    for (const auto& entry : std::filesystem::directory_iterator(drive.Root()))
        EXPECT_EQ(entry.path().filename().string().rfind(".keep.xlsx", 0), std::string::npos)
            << entry.path();
}

const KeepCase Kept[] = {
    {"NoSuchLog",
     {"--xlsx", "keep.xlsx", "no-such.log"},
     "ulmarika-results: no-such.log: No such file or directory\n"},
    {"OneLogOfTwoMissing",
     {"--xlsx", "keep.xlsx", "result.log", "no-such.log"},
     "ulmarika-results: no-such.log: No such file or directory\n"},
#ifndef _WIN32
    {"AFifo",
     {"--xlsx", "keep.xlsx", "fifo"},
     "ulmarika-results: fifo: это канал (FIFO), а не файл журнала\n"},
    {"DevZero",
     {"--xlsx", "keep.xlsx", "/dev/zero"},
     "ulmarika-results: /dev/zero: это устройство, а не файл журнала\n"},
    {"DevFullAsTheWorkbook",
     {"--xlsx", "/dev/full", "result.log"},
     "ulmarika-results: /dev/full: это устройство, а не файл книги\n"},
    {"WritesRefused",
     {"--xlsx", "keep.xlsx", "result.log"},
     "ulmarika-results: keep.xlsx: File too large\n",
     4},
#endif
};

INSTANTIATE_TEST_SUITE_P(Failures, WorkbookKept, ::testing::ValuesIn(Kept),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
