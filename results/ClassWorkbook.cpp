/*
 * Builds the class workbook from this computer's one result log and tries to open it. The log path
 * is resolved and the log opened, then a private folder is made, and the workbook is written and
 * closed before it is handed to the desktop. Each failing step returns at once with a message in
 * outcome. workbook is set once the file is complete, and opened is set only when the desktop
 * opened it.
 */
#include "results/ClassWorkbook.h"

#include "log/ResultLog.h"
#include "platform/DesktopOpen.h"
#include "platform/HostPath.h"
#include "platform/PrivateFolder.h"
#include "platform/ReadOnlyFile.h"
#include "results/LogStream.h"
#include "results/Workbook.h"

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
    const auto path = HostPath(ResultLogPath);
    if (!path) {
        outcome.message = "Журнал результатов не найден: у диска C нет папки (задайте "
                          "ULMARIKA_DRIVE_C).";
        return outcome;
    }
    // The log first: nothing is made for a log that is not there.
    ReadOnlyFile log(*path);
    if (!log.IsOpen()) {
        // A missing file is told apart from one that cannot be read: it means nobody has taken the
        // test here yet, or the drive points elsewhere.
        if (log.Error() == ENOENT)
            outcome.message = "Журнал результатов ещё не записан: " + *path +
                              "\n\nНа этом компьютере ещё никто не проходил тест, или журнал "
                              "лежит в другой папке (ULMARIKA_DRIVE_C).";
        else
            outcome.message = NotRead(*path, WhyNotOpen(log));
        return outcome;
    }
    const PrivateFolder folder = MakePrivateFolder("ulmarika-results");
    if (folder.path.empty()) {
        outcome.message = std::string("Не удалось создать папку для таблицы: ") +
                          std::strerror(folder.error) + ".";
        return outcome;
    }
    const std::string workbookPath = folder.path + "/" + ClassWorkbookName;
    Workbook workbook(workbookPath, FileColumn::Without);
    if (!workbook.Failure().empty()) {
        outcome.message = "Таблица не записана: " + workbook.Failure() + ".";
        return outcome;
    }
    // The log is read twice, first measured and then rewound and streamed into the workbook. The
    // first failing step skips the rest, and the error shown is the log's.
    if (!workbook.Measure(log).ok || !log.Rewind() || !workbook.Add(*path, log).ok) {
        outcome.message = NotRead(*path, std::strerror(log.Error()));
        return outcome;
    }
    if (!workbook.Close()) {
        outcome.message = "Таблица не записана: " + workbookPath + ": " + workbook.Failure() + ".";
        return outcome;
    }
    // Kept before opening, so the caller has the path even when no program opens it.
    outcome.workbook = workbookPath;

    const DesktopOpen opening = OpenWithDesktop(workbookPath);
    switch (opening.result) {
    case DesktopOpen::Result::Opened:
        outcome.opened = true;
        break;
    case DesktopOpen::Result::NoOpener:
        outcome.message = "Таблица готова, но открыть её нечем: нет программы xdg-open (пакет "
                          "xdg-utils)." +
                          Ready(workbookPath);
        break;
    case DesktopOpen::Result::OpenerFailed:
        outcome.message = "Таблица готова, но открыть её нечем: на этом компьютере нет "
                          "программы для таблиц, например LibreOffice Calc." +
                          Ready(workbookPath);
        break;
    }
    return outcome;
}
