/*
 * Writes a set of logs out as one spreadsheet file and returns a message on failure, or an empty
 * string on success. SaveLogs chooses between the workbook path and the CSV path. Both paths pass
 * every log through AddEach into their report. OpenLogsInSpreadsheet saves a workbook at the path
 * ClassWorkbookPath gives and then opens it. The CSV path writes to target plus ".part" and
 * renames the file to target only after flushing and closing succeed; on any failure it removes
 * the partial file.
 */
#include "results/ClassExport.h"

#include "platform/ReadOnlyFile.h"
#include "results/ClassWorkbook.h"
#include "results/CsvReport.h"
#include "results/LogStream.h"
#include "results/Printer.h"
#include "results/Workbook.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Two or more logs get a column naming each row's file; one log, or none, gets no such column.
FileColumn ColumnFor(const std::vector<std::string>& logs) {
    return logs.size() > 1 ? FileColumn::With : FileColumn::Without;
}

// Every log into the report; the first that cannot be read says why.
template <typename Report>
std::string AddEach(const std::vector<std::string>& logs, Report& report) {
    // Stops at the first log that fails, so the logs before it are already in the report.
    for (const std::string& path : logs) {
        ReadOnlyFile log(path);
        if (!log.IsOpen())
            return "журнал не прочитан: " + path + ": " + WhyNotOpen(log);
        if (!report.Add(path, log).ok)
            return "журнал не прочитан: " + path + ": " + std::strerror(log.Error());
    }
    return {};
}

std::string SaveWorkbook(const std::vector<std::string>& logs, const std::string& target) {
    Workbook workbook(target, ColumnFor(logs));
    // A workbook that could not be started is reported before any log is opened.
    if (!workbook.Failure().empty())
        return "Таблица не записана: " + workbook.Failure() + ".";
    std::string failure = AddEach(logs, workbook);
    if (!failure.empty())
        return "Таблица не записана: " + failure + ".";
    // Closing can still fail after every log was added.
    if (!workbook.Close())
        return "Таблица не записана: " + target + ": " + workbook.Failure() + ".";
    return {};
}

std::string SaveCsv(const std::vector<std::string>& logs, const std::string& target) {
    const std::string partial = target + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return "Таблица не записана: " + partial + ": " + std::strerror(errno) + ".";
    std::string failure;
    {
        Printer out(file);
        CsvReport csv(out, ColumnFor(logs));
        csv.Header();
        failure = AddEach(logs, csv);
        // The flush is checked only when nothing failed before it, so the first failure's message
        // is the one kept.
        if (failure.empty() && !out.Flush())
            failure = partial + ": " + std::strerror(errno);
    }
    // The file is always closed, but its error counts only when nothing failed earlier.
    if (std::fclose(file) != 0 && failure.empty())
        failure = partial + ": " + std::strerror(errno);
    // The target is touched only once the partial file is whole and closed.
    if (failure.empty() && std::rename(partial.c_str(), target.c_str()) != 0)
        failure = target + ": " + std::strerror(errno);
    if (failure.empty())
        return {};
    std::remove(partial.c_str());
    return "Таблица не записана: " + failure + ".";
}

} // namespace

std::string SaveLogs(const std::vector<std::string>& logs, const std::string& target,
                     SavedAs format) {
    return format == SavedAs::Workbook ? SaveWorkbook(logs, target) : SaveCsv(logs, target);
}

std::string OpenLogsInSpreadsheet(const std::vector<std::string>& logs) {
    std::string message;
    // An empty path comes with the reason in message.
    const std::string workbook = ClassWorkbookPath(message);
    if (workbook.empty())
        return message;
    if (std::string failure = SaveWorkbook(logs, workbook); !failure.empty())
        return failure;
    return OpenedOrWhy(workbook);
}
