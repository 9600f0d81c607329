#pragma once

#include "log/ResultLogReader.h"
#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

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

// A log that could not be opened or read, and why, in one line.
struct Unread {
    std::string log;
    std::string why;
};

// Each log opened in turn and given to add with its place among the logs; one that cannot be
// opened, or whose reading fails, is told at once and the rest are read all the same. Returns
// those not read, in order. Every output reads its logs through here.
using AddLog = std::function<Streamed(std::size_t place, ReadOnlyFile& log)>;
using TellUnread = std::function<void(const Unread& unread)>;
std::vector<Unread> ReadLogs(const std::vector<std::string>& logs, const AddLog& add,
                             const TellUnread& tell = {});
