// ulmarika-results: prints the program's result log as a table or as CSV, or writes it as a
// workbook for a spreadsheet.
#include "log/ResultLog.h"
#include "platform/Console.h"
#include "platform/HostPath.h"
#include "platform/ReadOnlyFile.h"
#include "results/CsvReport.h"
#include "results/Printer.h"
#include "results/TableReport.h"
#include "results/Workbook.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every complaint starts with this name, and --version prints it before the version.
constexpr std::string_view Program = "ulmarika-results";

enum class Format { Table, Csv, Workbook };

// Usage is returned before any log is read. SomeFileFailed is returned once any one file fails,
// and the other files are still read.
enum Exit { Success = 0, SomeFileFailed = 1, Usage = 2 };

// Printed as it stands to standard output by --help or -h, which ends the run with Success before
// any file is read.
const char* const Help = R"(Использование: ulmarika-results [--csv | --xlsx ТАБЛИЦА] [ФАЙЛ...]
Печатает журнал результатов Ульмарики: одна строка на участника — номер записи,
участник (фамилия и имя как написаны), результаты каждого завершения теста по порядку
и итог (последний результат), затем сводка: сколько участников, сколько закончили тест
и сколько участников получили каждый итог от 0 до 10.

Без ФАЙЛА читается журнал, который пишет сама программа: result.log в папке
$ULMARIKA_DRIVE_C, а если она не задана — в домашней папке.
Журнал только читается: ни запись, ни блокировка, ни изменение файла.

  --csv           те же строки в CSV (RFC 4180, UTF-8) для электронной таблицы;
                  у нескольких файлов первый столбец называет файл
  --xlsx ТАБЛИЦА  записать книгу Excel (.xlsx): лист «Записи» с участниками
                  (имя — всегда текст, результаты — числа) и лист «Итоги»
                  со сводкой и диаграммой результатов от 0 до 10
  --help          эта справка
  --version       версия программы

Таблица на экране умещается в ширину терминала (или $COLUMNS): длинное имя
обрезается знаком «…»; в CSV и в книге имена целиком.

Код выхода: 0 — всё прочитано, 1 — хотя бы один файл не прочитан, 2 — неверный вызов.
)";

// Each complaint goes to standard error as one line, so it never mixes into the report or the CSV
// rows on standard output.
void Complain(const std::string& what) {
    WriteText(stderr, std::string(Program) + ": " + what + "\n");
}

// With no options the format is the table. The workbook name is set only by --xlsx, and the files
// keep the order in which they were given.
struct Arguments {
    Format format = Format::Table;
    std::string workbook;
    std::vector<std::string> files;
};

// $COLUMNS where it is a number, as other commands take it, else the terminal's width.
std::optional<std::size_t> LineWidth() {
    // Only a value made wholly of digits and above zero counts. For example "80" gives 80, while
    // "80x", "-5", " 80" and "0" fall through to the terminal's width.
    if (const char* columns = std::getenv("COLUMNS"); columns && *columns) {
        std::size_t width = 0;
        const std::string_view text(columns);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
        if (error == std::errc() && end == text.data() + text.size() && width > 0)
            return width;
    }
    // An empty width reaches TableReport, which then fits no columns and prints every cell at full
    // width.
    return StandardOutputColumns();
}

// Each file in turn; one that cannot be read gets one line naming it and why, and the rest
// are read all the same.
template <typename Report> int ReadEach(const std::vector<std::string>& files, Report& report) {
    // Starts at Success and can only become SomeFileFailed, so one bad file decides the exit code
    // however many good ones follow.
    int exit = Success;
    for (const std::string& name : files) {
        ReadOnlyFile log(name);
        std::string why;
        // A file that did not open is reported with WhyNotOpen's reason. One that opened but
        // failed while being read is reported with the error number the file kept.
        if (!log.IsOpen())
            why = WhyNotOpen(log);
        else if (!report.Add(name, log).ok)
            why = std::strerror(log.Error());
        if (!why.empty()) {
            // Rows already buffered for standard output are pushed out first, so on a shared
            // terminal the complaint follows the lines printed before the failure.
            std::fflush(stdout);
            Complain(name + ": " + why);
            exit = SomeFileFailed;
        }
    }
    return exit;
}

} // namespace

int main(int argc, char** argv) {
    PrepareStandardOutput();
    // The system's reasons for a failure in the user's language.
    std::setlocale(LC_ALL, "");

    Arguments args;
    // Cleared by "--": every later argument is a file name, even one that starts with "-".
    bool options = true;
    bool formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::optional<Format> format;
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--csv") {
            format = Format::Csv;
        } else if (options && (arg == "--xlsx" || arg.rfind("--xlsx=", 0) == 0)) {
            format = Format::Workbook;
            if (arg != "--xlsx") {
                args.workbook = arg.substr(7);
            } else if (i + 1 < argc) {
                args.workbook = argv[++i];
            }
            // Both "--xlsx=" and a bare "--xlsx" given last leave the name empty. A second --xlsx
            // replaces the first name.
            if (args.workbook.empty()) {
                Complain("после --xlsx нужно имя файла книги; справка: --help");
                return Usage;
            }
        } else if (options && (arg == "--help" || arg == "-h")) {
            WriteText(stdout, Help);
            return Success;
        } else if (options && arg == "--version") {
            std::printf("%s %s\n", Program.data(), ULMARIKA_VERSION);
            return Success;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            Complain("неизвестный ключ «" + arg + "»; справка: --help");
            return Usage;
        } else {
            args.files.push_back(arg);
        }
        // Giving the same format twice is accepted. --csv and --xlsx together are refused in
        // either order.
        if (format) {
            if (formatGiven && *format != args.format) {
                Complain("--csv и --xlsx вместе не задаются; справка: --help");
                return Usage;
            }
            args.format = *format;
            formatGiven = true;
        }
    }
    // With no file named, the program's own log is read. A missing drive folder is a failed file,
    // exit 1, not a usage error.
    if (args.files.empty()) {
        const auto path = HostPath(ResultLogPath);
        if (!path) {
            Complain(std::string(ResultLogPath) +
                     ": у диска C нет папки (задайте ULMARIKA_DRIVE_C)");
            return SomeFileFailed;
        }
        args.files.push_back(*path);
    }
    // The file column appears only when two or more logs are read, so each row can say which log
    // it came from.
    const FileColumn fileColumn = args.files.size() > 1 ? FileColumn::With : FileColumn::Without;

    if (args.format == Format::Workbook) {
        // "--xlsx result.log" with the workbook's name forgotten would write over the log.
        for (const std::string& file : args.files) {
            std::error_code error;
            // With an error code, equivalent returns false when it cannot compare, for example
            // when the workbook does not exist yet. So only an existing path that is the same file
            // as a log stops the run.
            if (std::filesystem::equivalent(file, args.workbook, error)) {
                Complain(args.workbook + ": это журнал; книга поверх журнала не пишется");
                return Usage;
            }
        }
        // Built before any log is read, so a path that cannot take the workbook fails at once.
        Workbook workbook(args.workbook, fileColumn);
        if (!workbook.Failure().empty()) {
            Complain(workbook.Failure());
            return SomeFileFailed;
        }
        const int exit = ReadEach(args.files, workbook);
        // Close still runs after a file failed, so the workbook keeps what was read. A failure
        // while closing outranks the files' exit code.
        if (!workbook.Close()) {
            Complain(args.workbook + ": " + workbook.Failure());
            return SomeFileFailed;
        }
        return exit;
    }

    Printer out(stdout);
    int exit = Success;
    if (args.format == Format::Csv) {
        // The header is written once before all files, so the rows of several logs form one CSV
        // table.
        CsvReport csv(out, fileColumn);
        csv.Header();
        exit = ReadEach(args.files, csv);
    } else {
        TableReport table(out, LineWidth());
        exit = ReadEach(args.files, table);
    }
    // A full disk or a closed pipe must not pass for a printed report.
    if (!out.Flush()) {
        Complain(std::string("стандартный вывод: ") + std::strerror(errno));
        return SomeFileFailed;
    }
    return exit;
}
