#pragma once

#include "platform/ReadOnlyFile.h"
#include "results/FileColumn.h"
#include "results/LogStream.h"
#include "results/Printer.h"

#include <string>

// Logs as CSV for a spreadsheet: RFC 4180, UTF-8, a header line, lines ending CR LF, fields
// quoted where they hold a comma, a quote or a line break. One row per record as it is read,
// then one per note, with the participant's column holding the note's bytes.
class CsvReport {
public:
    CsvReport(Printer& out, FileColumn file) : out_(out), file_(file) {}

    void Header();
    Streamed Add(const std::string& fileName, ReadOnlyFile& log);

private:
    Printer& out_;
    FileColumn file_;
};
