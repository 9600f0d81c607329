#pragma once

#include "platform/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// The result log: one record per registered participant, CR LF, surname, space, first name,
// space, then the digits of every finish, with nothing between them. Names are bytes in the
// log's code page, written as they are.
inline constexpr std::string_view ResultLogPath = "c:\\result.log";

// The program's one handle on the log, bound afresh by every operation and closed by it.
extern TextFile LogFile;

// Creates the log if there is none and appends a record head. Raises EInOutError.
void OpenHeader(const std::string& path, const std::string& surname, const std::string& firstName);

// Appends the count's decimal digits to an existing log, right after this run's record. Where
// the log no longer ends with that record (another copy of the program wrote after it), the
// record's head is written again first, so the count never lands on another participant's
// record. Raises EInOutError; an empty path (nobody registered yet) appends nothing.
void AppendScore(const std::string& path, std::int32_t count);

// Forgets this run's record, as at the program's start: the next finish without a
// registration appends its digits where the log ends.
void ForgetOwnRecord();
