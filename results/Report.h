#pragma once

#include "log/ResultLogReader.h"

#include <string>

// What the teacher's command prints for a log: a table for the terminal, or CSV rows for a
// spreadsheet. Both in UTF-8; file names are printed as the system gives them.

// The file's name, one row per record, the notes on bytes outside the records, and a summary:
// participants, how many finished, how many ended with each result from 0 to 10.
std::string TableReport(const std::string& fileName, const LogContents& log);

enum class FileColumn { Without, With };

// RFC 4180: fields quoted where they hold a comma, a quote or a line break, lines end CR LF.
std::string CsvHeader(FileColumn file);
// One row per record, then one per note, with the participant's column holding its bytes.
std::string CsvRows(const std::string& fileName, const LogContents& log, FileColumn file);
