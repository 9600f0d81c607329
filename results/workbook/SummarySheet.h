#pragma once

#include "results/Summary.h"

#include <cstdint>
#include <xlsxwriter.h>

// A4, the paper of a school's printer.
inline constexpr std::uint8_t A4Paper = 9;

// The workbook's sheet "Итоги": how many took the test, finished it and could not be read,
// the average and the median result, how many ended with each result from 0 to 10 and a bar
// chart of them, on one landscape page. The first failure, or LXW_NO_ERROR.
lxw_error WriteSummarySheet(lxw_workbook* book, const Summary& summary, lxw_format* bold);
