/*
 * Turns result logs into a spreadsheet workbook in a new private folder and opens it, returning
 * the text to show the teacher whenever a step fails. OpenClassWorkbook finds this machine's log,
 * checks that it opens, asks ClassWorkbookPath for a new folder, passes the log to SaveLogs as a
 * workbook, and last asks OpenedOrWhy to open the result. OpenLogsInSpreadsheet follows the same
 * path for a given list of logs, without the checks on the log. Each step returns early with its
 * message, so a step runs only once every earlier step has succeeded.
 */
#include "results/ClassWorkbook.h"

#include "log/ResultLog.h"
#include "platform/DesktopOpen.h"
#include "platform/HostPath.h"
#include "platform/PrivateFolder.h"
#include "platform/ReadOnlyFile.h"
#include "results/LogStream.h"
#include "results/SavedLogs.h"

#include <cerrno>
#include <cstring>

namespace {

std::string NotRead(const std::string& path, const std::string& why) {
    return "Журнал результатов не прочитан: " + path + ": " + why + ".";
}

std::string Ready(const std::string& workbook) {
    return "\n\nТаблица сохранена здесь: " + workbook;
}

} // namespace

ClassWorkbook OpenClassWorkbook() {
    ClassWorkbook outcome;
    // HostPath yields no value when drive C has no host folder, so there is no path to try.
    const auto path = HostPath(ResultLogPath);
    if (!path) {
        outcome.message = "Журнал результатов не найден: у диска C нет папки (задайте "
                          "ULMARIKA_DRIVE_C).";
        return outcome;
    }
    // The log first: nothing is made for a log that is not there.
    ReadOnlyFile log(*path);
    if (!log.IsOpen()) {
        // A missing log is the usual state of a fresh machine, so ENOENT gets its own explanation;
        // any other error gets the system's reason.
        if (log.Error() == ENOENT)
            outcome.message = "Журнал результатов ещё не записан: " + *path +
                              "\n\nНа этом компьютере ещё никто не проходил тест, или журнал "
                              "лежит в другой папке (ULMARIKA_DRIVE_C).";
        else
            outcome.message = NotRead(*path, WhyNotOpen(log));
        return outcome;
    }
    // On failure ClassWorkbookPath has already put its reason in outcome.message, so a plain
    // return is enough.
    const std::string workbookPath = ClassWorkbookPath(outcome.message);
    if (workbookPath.empty())
        return outcome;
    const Saved saved = SaveLogs({*path}, workbookPath, SavedAs::Workbook);
    // Only one log was passed, so the first unread entry is that log.
    if (saved.result == Saved::Result::LogsUnread) {
        outcome.message = NotRead(*path, saved.unread.front().why);
        return outcome;
    }
    if (!saved.Done()) {
        outcome.message = NotSavedMessage(saved);
        return outcome;
    }
    // Set once the save succeeded and before opening, so a failed open still leaves the workbook's
    // path.
    outcome.workbook = workbookPath;

    outcome.message = OpenedOrWhy(workbookPath);
    // OpenedOrWhy returns empty text only when the desktop opened the file.
    outcome.opened = outcome.message.empty();
    return outcome;
}

std::string OpenLogsInSpreadsheet(const std::vector<std::string>& logs) {
    std::string message;
    const std::string workbook = ClassWorkbookPath(message);
    if (workbook.empty())
        return message;
    // Here any unread log is listed through NotSavedMessage rather than named on its own.
    if (const Saved saved = SaveLogs(logs, workbook, SavedAs::Workbook); !saved.Done())
        return NotSavedMessage(saved);
    return OpenedOrWhy(workbook);
}

std::string ClassWorkbookPath(std::string& message) {
    // Each call makes a new folder, so the fixed file name never meets an earlier workbook.
    const PrivateFolder folder = MakePrivateFolder("ulmarika-results");
    if (folder.path.empty()) {
        message = std::string("Не удалось создать папку для таблицы: ") +
                  std::strerror(folder.error) + ".";
        return {};
    }
    return folder.path + "/" + ClassWorkbookName;
}

std::string OpenedOrWhy(const std::string& workbook) {
    // OpenerFailed breaks out to the shared message below, as does any result not listed here.
    switch (OpenWithDesktop(workbook).result) {
    case DesktopOpen::Result::Opened:
        return {};
    case DesktopOpen::Result::NoOpener:
        return "Таблица готова, но открыть её нечем: нет программы xdg-open (пакет xdg-utils)." +
               Ready(workbook);
    case DesktopOpen::Result::OpenerFailed:
        break;
    }
    return "Таблица готова, но открыть её нечем: на этом компьютере нет программы для таблиц, "
           "например LibreOffice Calc." +
           Ready(workbook);
}
