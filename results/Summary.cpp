/*
 * Counts every record as a participant: one with a result as finished, an unread one apart.
 */
#include "results/Summary.h"

void Summary::Add(const LogRecord& record) {
    ++participants;
    if (const auto result = record.Result()) {
        ++finished;
        ++spread[static_cast<std::size_t>(*result)];
    } else if (record.How != LogRecord::Reading::Whole) {
        ++unread;
    }
}
