// ulmarika-results: prints the program's result log as a table, or as CSV for a spreadsheet.
#include "log/ResultLog.h"
#include "log/ResultLogReader.h"
#include "platform/Console.h"
#include "platform/HostPath.h"
#include "platform/ReadOnlyFile.h"
#include "results/Report.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Program = "ulmarika-results";

enum class Format { Table, Csv };

enum Exit { Success = 0, SomeFileFailed = 1, Usage = 2 };

const char* const Help = R"(Использование: ulmarika-results [--csv] [ФАЙЛ...]
Печатает журнал результатов Ульмарики: одна строка на участника — номер записи,
участник (фамилия и имя как написаны), результаты каждого завершения теста по порядку
и итог (последний результат), затем сводка: сколько участников, сколько закончили тест
и сколько участников получили каждый итог от 0 до 10.

Без ФАЙЛА читается журнал, который пишет сама программа: result.log в папке
$ULMARIKA_DRIVE_C, а если она не задана — в домашней папке.
Журнал только читается: ни запись, ни блокировка, ни изменение файла.

  --csv      те же строки в CSV (RFC 4180, UTF-8) для электронной таблицы;
             у нескольких файлов первый столбец называет файл
  --help     эта справка
  --version  версия программы

Код выхода: 0 — всё прочитано, 1 — хотя бы один файл не прочитан, 2 — неверный вызов.
)";

void Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Complain(const std::string& what) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(Program.size()), Program.data(),
                 what.c_str());
}

struct Arguments {
    Format format = Format::Table;
    std::vector<std::string> files;
};

} // namespace

int main(int argc, char** argv) {
    PrepareStandardOutput();
    // The system's reasons for a failure in the user's language.
    std::setlocale(LC_ALL, "");

    Arguments args;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--csv") {
            args.format = Format::Csv;
        } else if (options && (arg == "--help" || arg == "-h")) {
            Write(Help);
            return Success;
        } else if (options && arg == "--version") {
            Write(std::string(Program) + " " + ULMARIKA_VERSION + "\n");
            return Success;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            Complain("неизвестный ключ «" + arg + "»; справка: --help");
            return Usage;
        } else {
            args.files.push_back(arg);
        }
    }
    if (args.files.empty()) {
        const auto path = HostPath(ResultLogPath);
        if (!path) {
            Complain(std::string(ResultLogPath) +
                     ": у диска C нет папки (задайте ULMARIKA_DRIVE_C)");
            return SomeFileFailed;
        }
        args.files.push_back(*path);
    }

    const FileColumn fileColumn = args.files.size() > 1 ? FileColumn::With : FileColumn::Without;
    if (args.format == Format::Csv)
        Write(CsvHeader(fileColumn));
    int exit = Success;
    bool first = true;
    for (const std::string& file : args.files) {
        const FileContents contents = ReadWholeFile(file);
        if (contents.Error != 0) {
            std::fflush(stdout);
            Complain(file + ": " + std::strerror(contents.Error));
            exit = SomeFileFailed;
            continue;
        }
        LogContents log = ReadResultLog(contents.Bytes);
        if (contents.HeldByWriter)
            log.Notes.push_back({LogNote::Kind::BeingWritten, 0, {}});
        if (args.format == Format::Csv) {
            Write(CsvRows(file, log, fileColumn));
        } else {
            if (!first)
                Write("\n");
            Write(TableReport(file, log));
        }
        first = false;
    }
    // A full disk or a closed pipe must not pass for a printed report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(std::string("стандартный вывод: ") + std::strerror(errno));
        return SomeFileFailed;
    }
    return exit;
}
