// ulmarika-results: prints the program's result log as a table or as CSV, or writes it as a
// workbook for a spreadsheet.
#include "log/ResultLog.h"
#include "platform/Console.h"
#include "platform/HostPath.h"
#include "platform/ReadOnlyFile.h"
#include "results/CsvReport.h"
#include "results/Options.h"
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

void Complain(const std::string& what) {
    WriteText(stderr, std::string(Program) + ": " + what + "\n");
}

// $COLUMNS where it is a number, as other commands take it, else the terminal's width.
std::optional<std::size_t> LineWidth() {
    if (const char* columns = std::getenv("COLUMNS"); columns && *columns) {
        std::size_t width = 0;
        const std::string_view text(columns);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
        if (error == std::errc() && end == text.data() + text.size() && width > 0)
            return width;
    }
    return StandardOutputColumns();
}

// Each file in turn; one that cannot be read gets one line naming it and why, and the rest
// are read all the same.
template <typename Report> int ReadEach(const std::vector<std::string>& files, Report& report) {
    int exit = Success;
    for (const std::string& name : files) {
        ReadOnlyFile log(name);
        std::string why;
        if (!log.IsOpen())
            why = WhyNotOpen(log);
        else if (!report.Add(name, log).ok)
            why = std::strerror(log.Error());
        if (!why.empty()) {
            std::fflush(stdout);
            Complain(name + ": " + why);
            exit = SomeFileFailed;
        }
    }
    return exit;
}

int WriteWorkbook(const Arguments& args, FileColumn fileColumn) {
    // "--xlsx result.log" with the workbook's name forgotten would write over the log.
    for (const std::string& file : args.files) {
        std::error_code error;
        if (std::filesystem::equivalent(file, args.workbook, error)) {
            Complain(args.workbook + ": это журнал; книга поверх журнала не пишется");
            return Usage;
        }
    }
    Workbook workbook(args.workbook, fileColumn);
    if (!workbook.Failure().empty()) {
        Complain(workbook.Failure());
        return SomeFileFailed;
    }
    // The headings need the most finishes of all the logs before the first row: a first
    // reading counts them. A log that fails here fails again, and is told, in the second.
    for (const std::string& name : args.files) {
        ReadOnlyFile log(name);
        if (log.IsOpen())
            workbook.Measure(log);
    }
    // A log that could not be read leaves the path as it was.
    if (const int exit = ReadEach(args.files, workbook); exit != Success)
        return exit;
    if (!workbook.Close()) {
        Complain(args.workbook + ": " + workbook.Failure());
        return SomeFileFailed;
    }
    return Success;
}

int Print(const Arguments& args, FileColumn fileColumn) {
    Printer out(stdout);
    int exit = Success;
    if (args.format == Format::Csv) {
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

} // namespace

int main(int argc, char** argv) {
    PrepareStandardOutput();
    // The system's reasons for a failure in the user's language.
    std::setlocale(LC_ALL, "");

    Parsed parsed = ParseArguments(argc, argv);
    WriteText(stdout, parsed.out);
    if (!parsed.error.empty())
        Complain(parsed.error);
    if (!parsed.arguments)
        return parsed.exit;
    Arguments& args = *parsed.arguments;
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
    return args.format == Format::Workbook ? WriteWorkbook(args, fileColumn)
                                           : Print(args, fileColumn);
}
