#pragma once

#include "platform/ReadOnlyFile.h"
#include "results/LogStream.h"
#include "results/Printer.h"

#include <cstddef>
#include <optional>
#include <string>

// Logs as tables for a terminal: for each, its name, one row per record, the notes on bytes
// outside the records, and a summary: participants, how many finished, how many ended with
// each result from 0 to 10.
//
// Given a width, a row keeps to it: the participant's column narrows first, then the
// finishes and the notes, each cut with "…" where it no longer fits. Each log is read twice,
// once for the widths of its columns and once to print, so that no row is held in memory.
class TableReport {
public:
    TableReport(Printer& out, std::optional<std::size_t> width) : out_(out), width_(width) {}

    Streamed Add(const std::string& fileName, ReadOnlyFile& log);

private:
    Printer& out_;
    std::optional<std::size_t> width_;
    bool first_ = true;
};
