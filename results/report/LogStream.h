#pragma once

#include "log/ResultLogReader.h"
#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <limits>
#include <string>

inline constexpr std::size_t WholeFile = std::numeric_limits<std::size_t>::max();

struct Streamed {
    bool ok = true;        // false: a read failed, and file.Error() says why
    std::size_t bytes = 0; // read
};

// Reads an open log from where it stands to its end, or to at most limit bytes, a piece at a
// time, into the sink: each participant once (HeadJoin.h) as soon as it is certain, then, once
// the file is read, the notes in the order the reader gave them, the last one telling whether a
// writer held the file at the start or the end of the reading. Every output takes the records
// from here.
Streamed StreamLog(ReadOnlyFile& file, LogSink& sink, std::size_t limit = WholeFile);

// Why the file is not open, in one line: the system's reason, or what the path names instead.
std::string WhyNotOpen(const ReadOnlyFile& file);
