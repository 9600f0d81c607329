#pragma once

#include "platform/ReadOnlyFile.h"
#include "results/FileColumn.h"
#include "results/LogStream.h"

#include <cstddef>
#include <memory>
#include <string>

// Logs as an Office Open XML workbook (.xlsx), which a spreadsheet opens without asking how
// to read it. The sheet "Записи" holds a row per record: its number, the participant as a
// text cell whatever the name looks like, the result and its share of right answers as
// numbers, the note, and each finish as a number under its own heading; the notes on bytes
// outside the records follow each log's records. It prints landscape, one page wide, with the
// headings on every page, and filters and sorts by its headings. Past a sheet's last row the
// records go on in "Записи 2" and so on. "Итоги" holds the summary of every log given, with
// the average and the median, and a bar chart of how many ended with each result from 0 to
// 10, all on one printed page.
//
// Rows go to the library's temporary files beside the workbook as they are read, so memory
// stays the same however long the logs are. The file is written at the path on Close; the
// path is a staged file of SaveLogs (SavedLogs.h), which alone puts a workbook in place.
class Workbook {
public:
    // As many rows as a sheet of Excel or LibreOffice has, its header row among them.
    static constexpr std::size_t SheetRows = 1048576;

    // Nothing is written at path before Close.
    Workbook(const std::string& path, FileColumn file, std::size_t sheetRows = SheetRows);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Why the workbook cannot be written; empty while it can.
    const std::string& Failure() const;

    // A first reading of each log, before the first Add, counts the finishes to head.
    Streamed Measure(ReadOnlyFile& log);
    // The log's rows, from its first limit bytes: those measured, so that a finish a pupil
    // appends meanwhile adds no column the headings lack.
    Streamed Add(const std::string& fileName, ReadOnlyFile& log, std::size_t limit = WholeFile);
    // The summary, the chart, and the file itself. False with Failure() set when it fails.
    bool Close();

private:
    class Sheets;
    std::unique_ptr<Sheets> sheets_;
};
