// The teacher's command as a user runs it: its output byte for byte, its failures, its exit.
#include "log/Windows1251.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    std::string out;
    std::string err;
    int exit = -1;
};

// Runs the command in folder with these arguments and the C locale, so the system's
// reasons read the same everywhere, and COLUMNS unset unless given. An alarm ends a command
// that hangs.
Outcome RunCommand(const std::string& folder, const std::vector<std::string>& args,
                   const std::string& stdoutPath = {}, const char* columns = nullptr) {
    const std::string outPath = folder + "/.out", errPath = folder + "/.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string target = stdoutPath.empty() ? outPath : stdoutPath;
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::setenv("LC_ALL", "C", 1);
        if (columns)
            ::setenv("COLUMNS", columns, 1);
        else
            ::unsetenv("COLUMNS");
        ::alarm(60);
        std::vector<char*> argv = {const_cast<char*>(ULMARIKA_RESULTS_COMMAND)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome{stdoutPath.empty() ? ReadBytes(outPath) : "", ReadBytes(errPath), -1};
    if (WIFEXITED(status))
        outcome.exit = WEXITSTATUS(status);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return outcome;
}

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
};

TEST_F(Command, PrintsTheLogAsAnAlignedTableWithASummary) {
    const Outcome outcome = RunCommand(drive.Root(), {"result.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(
        outcome.out,
        "Файл: result.log\n"
        "№  Участник            Завершения  Результат  Примечание\n"
        "1  Иванов Иван         7 8                 8\n"
        "2  Петрова Анна Мария                         тест не закончен\n"
        "3  Сидоров Пётр        10 10              10\n"
        "4  Кузнецов Олег       21                     цифры не делятся на результаты от 0 до 10\n"
        "5  О\u00A0\"Нил\", Ян         0                   0\n"
        "6  Иван 5                                     запись оборвана: нет пробела после имени\n"
        "Примечание: байт 0E на смещении 97: следующая запись программы отрежет отсюда "
        "13 байт: «␎␍␊Лишний Л 5»\n"
        "Участников: 6, закончили тест: 3, запись не прочитана: 2\n"
        "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
        "Участников  1  0  0  0  0  0  0  0  1  0   1\n");
}

TEST_F(Command, PrintsCsvForASpreadsheet) {
    const Outcome outcome = RunCommand(drive.Root(), {"--csv", "result.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out,
              "№,Участник,Завершения,Результат,Примечание\r\n"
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
    const Outcome outcome = RunCommand(drive.Root(), {"--csv", "result.log"});
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out, "№,Участник,Завершения,Результат,Примечание\r\n"
                           "1,\"'=HYPERLINK(\"\"x\"\") Я\",5,5,\r\n"
                           "2,'@SUM(1) Я,6,6,\r\n"
                           "3,'+1 -1,7,7,\r\n"
                           "4,'-Я Я,8,8,\r\n");
}

TEST_F(Command, NamesEachFileInCsvWhenGivenSeveral) {
    WriteBytes(drive.Root() + "/b.log", Cp1251("\r\nЯ Я 10"));
    const Outcome outcome = RunCommand(drive.Root(), {"--csv", "b.log", "b.log"});
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_EQ(outcome.out, "Файл,№,Участник,Завершения,Результат,Примечание\r\n"
                           "b.log,1,Я Я,10,10,\r\n"
                           "b.log,1,Я Я,10,10,\r\n");
}

// A copy of the program writing at that moment never keeps the teacher out, and the report
// says that the log was growing while it was read.
TEST_F(Command, ReadsALogBeingWrittenAndSaysSo) {
    LockHolder writer(drive.Log());
    ASSERT_TRUE(writer.Holding());
    const Outcome outcome = RunCommand(drive.Root(), {"result.log"});
    EXPECT_EQ(outcome.exit, 0);
    EXPECT_NE(outcome.out.find("1  Иванов Иван         7 8                 8\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Примечание: во время чтения в файл писала программа: показано "
                               "всё, что она успела записать\n"),
              std::string::npos)
        << outcome.out;
}

// Without a file it reads the log the program writes, wherever drive C lies.
TEST_F(Command, ReadsTheProgramsOwnLogByDefault) {
    const Outcome byDefault = RunCommand(drive.Root(), {"--csv"});
    const Outcome named = RunCommand(drive.Root(), {"--csv", drive.Log()});
    EXPECT_EQ(byDefault.exit, 0);
    EXPECT_EQ(byDefault.out, named.out);
    EXPECT_NE(byDefault.out.find("Иванов Иван"), std::string::npos);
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
        ::mkdir((drive.Root() + "/folder").c_str(), 0755);
        ::mkfifo((drive.Root() + "/fifo").c_str(), 0600);
    }
};

// One line per file that cannot be read, naming it and the system's reason; the files that
// can be read still print, and the exit tells that something failed.
TEST_P(CommandFails, NamesTheFileAndTheReasonAndGoesOn) {
    const FailureCase& c = GetParam();
    const Outcome outcome = RunCommand(drive.Root(), c.args);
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
    const Outcome narrow = RunCommand(drive.Root(), {"result.log"}, {}, "80");
    EXPECT_EQ(narrow.exit, 0);
    EXPECT_EQ(narrow.out,
              "Файл: result.log\n"
              "№  Участник                              Завершения  Результат  Примечание\n"
              "1  Константинопольская-Рождественская…   7 8                 8\n"
              "2  Я Я                                   5                   5\n"
              "3  Римская-Корсакова-Оболенская-Нарышк…                         тест не закончен\n"
              "4  А Б                                   10                 10\n"
              "Участников: 4, закончили тест: 3\n"
              "Результат   0  1  2  3  4  5  6  7  8  9  10\n"
              "Участников  0  0  0  0  0  1  0  0  1  0   1\n");
    const Outcome wide = RunCommand(drive.Root(), {"result.log"});
    EXPECT_NE(wide.out.find("\n1  " + first + "      7 8                 8\n"), std::string::npos)
        << wide.out;
    EXPECT_NE(wide.out.find("\n3  " + second + "                         тест не закончен\n"),
              std::string::npos)
        << wide.out;
    const Outcome csv = RunCommand(drive.Root(), {"--csv", "result.log"}, {}, "80");
    EXPECT_NE(csv.out.find("\r\n1," + first + ",7 8,8,\r\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\r\n3," + second + ",,,тест не закончен\r\n"), std::string::npos);
}

TEST_F(Command, DoesNotPassAFullDiskForAPrintedReport) {
    const Outcome outcome = RunCommand(drive.Root(), {"result.log"}, "/dev/full");
    EXPECT_NE(outcome.exit, 0);
    EXPECT_EQ(outcome.err, "ulmarika-results: стандартный вывод: No space left on device\n");
}

TEST_F(Command, TellsItsVersionAndHowToUseIt) {
    const Outcome version = RunCommand(drive.Root(), {"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, std::string("ulmarika-results ") + ULMARIKA_VERSION + "\n");
    const Outcome help = RunCommand(drive.Root(), {"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(
        help.out.rfind("Использование: ulmarika-results [--csv | --xlsx ТАБЛИЦА] [ФАЙЛ...]\n", 0),
        0u);
    EXPECT_EQ(help.err, "");
}

} // namespace
