/*
 * Writes a set of logs as one workbook or CSV through a staged file beside the target. SaveLogs
 * refuses a target that is one of the logs, or one that exists but is not a regular file, before
 * it reads anything. It then makes the staged file and lets WriteWorkbook or WriteCsv fill it;
 * ReadLogs reports each unread log through tell. The staged file replaces the target only when
 * every log was read and the writer set no failure; in every other case it is removed. A failure
 * of the file itself travels in a string out-parameter, kept apart from the unread logs.
 * NotSavedMessage turns the outcome into the teacher's text.
 */
#include "results/SavedLogs.h"

#include "platform/StagedFile.h"
#include "results/CsvReport.h"
#include "results/FileColumn.h"
#include "results/Printer.h"
#include "results/Workbook.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// What the target names when it is there and is not a file: nothing is written over a device,
// a pipe or a folder, nor is one of them replaced.
std::string NotAFile(const std::string& path, SavedAs format) {
    const char* file = format == SavedAs::Workbook ? "файл книги" : "файл CSV";
    std::error_code error;
    // With an error_code, status does not throw: a missing path gives not_found and any other
    // error gives none, and both leave the target to the staged write.
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::none:
        return {};
    case std::filesystem::file_type::directory:
        // A folder is described in the system's own words for EISDIR.
        return std::strerror(EISDIR);
    case std::filesystem::file_type::fifo:
        return std::string("это канал (FIFO), а не ") + file;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return std::string("это устройство, а не ") + file;
    default:
        return "это не обычный файл";
    }
}

// "--xlsx result.log" with the workbook's name forgotten, or a log picked in the window's
// dialog, would put the table in place of the results.
bool IsOneOf(const std::string& target, const std::vector<std::string>& logs) {
    for (const std::string& log : logs) {
        std::error_code error;
        // With an error_code, equivalent is false when either path is missing, so a target that
        // does not exist yet is never taken for a log.
        if (std::filesystem::equivalent(log, target, error))
            return true;
    }
    return false;
}

FileColumn ColumnFor(const std::vector<std::string>& logs) {
    // Rows carry their file's name only when there is more than one log to tell apart.
    return logs.size() > 1 ? FileColumn::With : FileColumn::Without;
}

// Writes the workbook at staged; a failure of the file's own in failure.
std::vector<Unread> WriteWorkbook(const std::vector<std::string>& logs, const std::string& staged,
                                  const TellUnread& tell, std::string& failure) {
    Workbook workbook(staged, ColumnFor(logs));
    if (!workbook.Failure().empty()) {
        failure = workbook.Failure();
        return {};
    }
    // The headings need the most finishes of all the logs before the first row.
    std::vector<std::size_t> measured(logs.size(), 0);
    std::vector<Unread> unread = ReadLogs(
        logs,
        [&](std::size_t place, ReadOnlyFile& log) {
            const Streamed streamed = workbook.Measure(log);
            measured[place] = streamed.bytes;
            return streamed;
        },
        tell);
    // If any log was unread while measuring, the second reading is skipped and the workbook is not
    // closed here; the staged file is then removed by SaveLogs.
    if (!unread.empty())
        return unread;
    unread = ReadLogs(
        logs,
        [&](std::size_t place, ReadOnlyFile& log) {
            return workbook.Add(logs[place], log, measured[place]);
        },
        tell);
    // Close runs only after a full second reading, and a close failure is reported through
    // failure.
    if (unread.empty() && !workbook.Close())
        failure = workbook.Failure();
    return unread;
}

std::vector<Unread> WriteCsv(const std::vector<std::string>& logs, const std::string& staged,
                             const TellUnread& tell, std::string& failure) {
    // "wb" starts the staged file empty.
    std::FILE* file = std::fopen(staged.c_str(), "wb");
    if (!file) {
        failure = std::strerror(errno);
        return {};
    }
    std::vector<Unread> unread;
    {
        Printer out(file);
        CsvReport csv(out, ColumnFor(logs));
        csv.Header();
        unread = ReadLogs(
            logs, [&](std::size_t place, ReadOnlyFile& log) { return csv.Add(logs[place], log); },
            tell);
        if (!out.Flush())
            failure = std::strerror(errno);
    }
    // A close error is recorded only when nothing failed earlier, so the first cause is the one
    // reported.
    if (std::fclose(file) != 0 && failure.empty())
        failure = std::strerror(errno);
    return unread;
}

} // namespace

Saved SaveLogs(const std::vector<std::string>& logs, const std::string& target, SavedAs format,
               const TellUnread& tell) {
    Saved saved;
    // Sets the result and the "target: why" text, and returns a copy of the whole outcome.
    const auto fail = [&](Saved::Result result, const std::string& why) {
        saved.result = result;
        saved.failure = target + ": " + why;
        return saved;
    };
    // Checked before the target's type, so pointing at a log is always refused as OverALog.
    if (IsOneOf(target, logs))
        return fail(Saved::Result::OverALog, format == SavedAs::Workbook
                                                 ? "это журнал; книга поверх журнала не пишется"
                                                 : "это журнал; CSV поверх журнала не пишется");
    // The target is tried before any log is read, so that a folder that cannot take the file
    // is told at once.
    if (const std::string why = NotAFile(target, format); !why.empty())
        return fail(Saved::Result::NotWritten, why);
    const StagedFile staged = MakeStagedFile(target);
    if (staged.path.empty())
        return fail(Saved::Result::NotWritten, std::strerror(staged.error));

    std::string failure;
    saved.unread = format == SavedAs::Workbook ? WriteWorkbook(logs, staged.path, tell, failure)
                                               : WriteCsv(logs, staged.path, tell, failure);
    // The commit is attempted only when nothing went wrong; an error from it becomes the failure,
    // and the staged file is removed below.
    if (saved.unread.empty() && failure.empty()) {
        if (const int error = CommitStagedFile(staged.path, target); error == 0)
            return saved;
        else
            failure = std::strerror(error);
    }
    // Reached after unread logs, a writer failure or a failed commit; the target is left untouched
    // in each case.
    RemoveStagedFile(staged.path);
    // Unread logs decide the result even when a failure was also set.
    if (!saved.unread.empty()) {
        saved.result = Saved::Result::LogsUnread;
        return saved;
    }
    return fail(Saved::Result::NotWritten, failure);
}

std::string NotSavedMessage(const Saved& saved) {
    switch (saved.result) {
    case Saved::Result::Written:
        return {};
    case Saved::Result::LogsUnread: {
        std::string message = "Таблица не записана: ";
        // Two unread logs a and b give "Таблица не записана: журнал не прочитан: a: why; журнал не
        // прочитан: b: why."
        for (std::size_t i = 0; i < saved.unread.size(); ++i)
            message += (i > 0 ? "; " : "") + std::string("журнал не прочитан: ") +
                       saved.unread[i].log + ": " + saved.unread[i].why;
        return message + ".";
    }
    case Saved::Result::OverALog:
    case Saved::Result::NotWritten:
        break;
    }
    // Both results already hold "target: why" in failure.
    return "Таблица не записана: " + saved.failure + ".";
}
