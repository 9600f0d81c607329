/*
 * Writes one or more result logs into a single table, either a workbook or a CSV file, and can
 * also put a workbook in a private folder and hand it to the desktop to open. Each path streams
 * every log into one report and turns the first failure into a Russian message. An empty string
 * means success.
 */
#include "results/ClassExport.h"

#include "platform/DesktopOpen.h"
#include "platform/PrivateFolder.h"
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

// The file column appears only when several logs share the table: two logs give With, and one or
// none give Without.
FileColumn ColumnFor(const std::vector<std::string>& logs) {
    return logs.size() > 1 ? FileColumn::With : FileColumn::Without;
}

// Every log into the report; the first that cannot be read says why.
template <typename Report>
std::string AddEach(const std::vector<std::string>& logs, Report& report) {
    // Stops at the first log that fails, so later logs are never read.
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
    if (!workbook.Failure().empty())
        return "Таблица не записана: " + workbook.Failure() + ".";
    std::string failure = AddEach(logs, workbook);
    if (!failure.empty())
        return "Таблица не записана: " + failure + ".";
    if (!workbook.Close())
        return "Таблица не записана: " + target + ": " + workbook.Failure() + ".";
    return {};
}

std::string SaveCsv(const std::vector<std::string>& logs, const std::string& target) {
    // The CSV is written beside the target and renamed only when it is whole, so a failed export
    // never leaves a partial table under the target's name: "class.csv" is written as
    // "class.csv.part".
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
        if (failure.empty() && !out.Flush())
            failure = partial + ": " + std::strerror(errno);
    }
    // The file is closed even after a failure, but only the first failure is reported.
    if (std::fclose(file) != 0 && failure.empty())
        failure = partial + ": " + std::strerror(errno);
    if (failure.empty() && std::rename(partial.c_str(), target.c_str()) != 0)
        failure = target + ": " + std::strerror(errno);
    if (failure.empty())
        return {};
    // Every failure removes the partial file.
    std::remove(partial.c_str());
    return "Таблица не записана: " + failure + ".";
}

} // namespace

std::string SaveLogs(const std::vector<std::string>& logs, const std::string& target,
                     SavedAs format) {
    return format == SavedAs::Workbook ? SaveWorkbook(logs, target) : SaveCsv(logs, target);
}

std::string OpenLogsInSpreadsheet(const std::vector<std::string>& logs) {
    const PrivateFolder folder = MakePrivateFolder("ulmarika-results");
    if (folder.path.empty())
        return std::string("Не удалось создать папку для таблицы: ") + std::strerror(folder.error) +
               ".";
    const std::string workbook = folder.path + "/" + ClassWorkbookName;
    if (std::string failure = SaveWorkbook(logs, workbook); !failure.empty())
        return failure;
    const std::string ready = "\n\nТаблица сохранена здесь: " + workbook;
    // A failed opener falls out of the switch to the message after it. Both messages give the
    // workbook's path so the teacher can open it by hand.
    switch (OpenWithDesktop(workbook).result) {
    case DesktopOpen::Result::Opened:
        return {};
    case DesktopOpen::Result::NoOpener:
        return "Таблица готова, но открыть её нечем: нет программы xdg-open (пакет xdg-utils)." +
               ready;
    case DesktopOpen::Result::OpenerFailed:
        break;
    }
    return "Таблица готова, но открыть её нечем: на этом компьютере нет программы для таблиц, "
           "например LibreOffice Calc." +
           ready;
}
