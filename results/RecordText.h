#pragma once

#include "log/ResultLogReader.h"

#include <string>

// A record's cells and the teacher's words for what the reader found, the same in the table,
// the CSV and the workbook. Counts take their Russian plural forms.

enum class Controls { Kept, AsPictures };

// Every finish's count with a space between; for a record whose digits do not read as
// finishes, the bytes after its last space as they stand.
void AppendFinishes(std::string& out, const LogRecord& record, Controls controls);
// Its width in characters, without making it.
std::size_t FinishesWidth(const LogRecord& record);

// "тест не закончен", or why the record could not be read; nothing for a record read whole
// with its finishes.
void AppendRecordNote(std::string& out, const LogRecord& record);
std::string RecordNote(const LogRecord& record);

// The sentence for a note on bytes outside the records, or on the file.
std::string NoteText(const LogNote& note);
