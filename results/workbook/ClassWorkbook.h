#pragma once

#include <string>
#include <vector>

// The teacher's one click: this machine's log, where the program writes it, made into a
// workbook in a new private folder and opened with the desktop's program for spreadsheets.
struct ClassWorkbook {
    bool opened = false;
    std::string workbook; // its path, once it is written
    std::string message;  // for the teacher, when it was not opened
};

// The workbook's name in its folder, which the spreadsheet shows as its title. Latin letters
// only: LibreOffice started in a session whose locale is not UTF-8 cannot open a file with a
// Cyrillic name.
inline constexpr const char* ClassWorkbookName = "ulmarika-results.xlsx";

ClassWorkbook OpenClassWorkbook();

// The class window's logs the same way: made into a workbook in a new private folder and
// opened. Returns what the teacher should know when it was not opened, or nothing.
std::string OpenLogsInSpreadsheet(const std::vector<std::string>& logs);

// The two steps around writing such a workbook, for every way of opening one: a new private
// folder for it (its path, or empty with why in message), and the desktop's program opening it
// (empty when it did, else what to tell the teacher, with where the workbook is).
std::string ClassWorkbookPath(std::string& message);
std::string OpenedOrWhy(const std::string& workbook);
