#pragma once

#include "log/ResultLogReader.h"

#include <string>

// The teacher's words for what the reader found, the same in every output. Counts take their
// Russian plural forms.

// "тест не закончен", or why the record could not be read; nothing for a record read whole
// with its finishes.
void AppendRecordNote(std::string& out, const LogRecord& record);
std::string RecordNote(const LogRecord& record);

// The sentence for a note on bytes outside the records, or on the file.
std::string NoteText(const LogNote& note);
