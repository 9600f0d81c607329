#pragma once

#include <string>
#include <vector>

// The logs shown in the class's window, written out as the teacher's command writes them.
enum class SavedAs { Workbook, Csv };

// Writes the logs to target, as a workbook or as CSV. A CSV goes to a file beside the target
// first and takes its name only once it is whole. Returns why it failed, for the teacher, or
// nothing.
std::string SaveLogs(const std::vector<std::string>& logs, const std::string& target,
                     SavedAs format);

// The logs as a workbook in a new private folder, opened with the desktop's program for
// spreadsheets. Returns what the teacher should know when it was not opened, or nothing.
std::string OpenLogsInSpreadsheet(const std::vector<std::string>& logs);
