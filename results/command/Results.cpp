// ulmarika-results: prints the program's result log as a table or as CSV, or writes it as a
// workbook for a spreadsheet.
#include "log/ResultLog.h"
#include "platform/Console.h"
#include "platform/HostPath.h"
#include "platform/ReadOnlyFile.h"
#include "results/CsvReport.h"
#include "results/Options.h"
#include "results/Printer.h"
#include "results/SavedLogs.h"
#include "results/TableReport.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A file that cannot be read gets one line naming it and why, after what was printed before it.
void Tell(const Unread& unread) {
    std::fflush(stdout);
    Complain(unread.log + ": " + unread.why);
}

int WriteWorkbook(const Arguments& args) {
    const Saved saved = SaveLogs(args.files, args.workbook, SavedAs::Workbook, Tell);
    switch (saved.result) {
    case Saved::Result::Written:
        return Success;
    case Saved::Result::OverALog:
        Complain(saved.failure);
        return Usage;
    case Saved::Result::LogsUnread:
        // Each was told as it was found; the path is as it was.
        break;
    case Saved::Result::NotWritten:
        Complain(saved.failure);
        break;
    }
    return SomeFileFailed;
}

int Print(const Arguments& args, FileColumn fileColumn) {
    Printer out(stdout);
    int exit = Success;
    std::vector<Unread> unread;
    if (args.format == Format::Csv) {
        CsvReport csv(out, fileColumn);
        csv.Header();
        unread = ReadLogs(
            args.files,
            [&](std::size_t place, ReadOnlyFile& log) { return csv.Add(args.files[place], log); },
            Tell);
    } else {
        TableReport table(out, LineWidth());
        unread = ReadLogs(
            args.files,
            [&](std::size_t place, ReadOnlyFile& log) { return table.Add(args.files[place], log); },
            Tell);
    }
    if (!unread.empty())
        exit = SomeFileFailed;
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
    if (args.format == Format::Workbook)
        return WriteWorkbook(args);
    return Print(args, args.files.size() > 1 ? FileColumn::With : FileColumn::Without);
}
