/*
 * Adds the summary sheet to an open libxlsxwriter workbook: rows of totals, the average and the
 * median, a table of how many participants ended with each result, and a column chart drawn from
 * that table. Every write passes its error to Check, which keeps only the first, so writing goes
 * on after a failure and the first error is what is returned. Sheets are added in the order they
 * are created, so this sheet follows whatever sheets the workbook already has.
 */
#include "results/SummarySheet.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr const char* SummarySheet = "Итоги";

} // namespace

lxw_error WriteSummarySheet(lxw_workbook* book, const Summary& summary, lxw_format* bold) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, SummarySheet);
    if (!sheet)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    lxw_error failure = LXW_NO_ERROR;
    // Later errors are dropped, so the caller sees the step that failed first.
    const auto Check = [&](lxw_error error) {
        if (failure == LXW_NO_ERROR)
            failure = error;
    };
    // The tenths format is applied only to the average and the median.
    lxw_format* tenths = workbook_add_format(book);
    format_set_num_format(tenths, "0.0");
    // The totals, the spread and its chart on one landscape page.
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, A4Paper);
    // One page wide and one page tall.
    worksheet_fit_to_pages(sheet, 1, 1);
    worksheet_set_column(sheet, 0, 0, 22, nullptr);
    worksheet_set_column(sheet, 1, 1, 11, nullptr);
    const std::pair<const char*, std::size_t> totals[] = {{"Участников", summary.participants},
                                                          {"Закончили тест", summary.finished},
                                                          {"Запись не прочитана", summary.unread}};
    // Rows 0 to 2 hold the totals and rows 3 to 4 the average and the median, so row is 5 after
    // both loops.
    lxw_row_t row = 0;
    for (const auto& [title, count] : totals) {
        Check(worksheet_write_string(sheet, row, 0, title, nullptr));
        Check(worksheet_write_number(sheet, row++, 1, static_cast<double>(count), nullptr));
    }
    const std::pair<const char*, std::optional<double>> results[] = {
        {"Средний результат", summary.Average()}, {"Медиана", summary.Median()}};
    for (const auto& [title, value] : results) {
        Check(worksheet_write_string(sheet, row, 0, title, nullptr));
        // A missing value leaves its cell blank, but the row still advances, so the table below
        // always starts at the same place.
        if (value)
            Check(worksheet_write_number(sheet, row, 1, *value, tenths));
        ++row;
    }
    // One blank row is left, so the header is at row 6 and the result 0 is at row 7.
    const lxw_row_t header = row + 1;
    Check(worksheet_write_string(sheet, header, 0, "Результат", bold));
    Check(worksheet_write_string(sheet, header, 1, "Участников", bold));
    for (std::size_t value = 0; value < summary.spread.size(); ++value) {
        const auto at = static_cast<lxw_row_t>(header + 1 + value);
        Check(worksheet_write_number(sheet, at, 0, static_cast<double>(value), nullptr));
        Check(worksheet_write_number(sheet, at, 1, static_cast<double>(summary.spread[value]),
                                     nullptr));
    }
    // The chart covers HighestCount + 1 rows from first, which matches the table only when spread
    // has that many entries.
    const lxw_row_t first = header + 1, last = header + HighestCount + 1;
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(series, SummarySheet, first, 0, last, 0);
    chart_series_set_values(series, SummarySheet, first, 1, last, 1);
    chart_series_set_name(series, "Участников");
    chart_title_set_name(chart, "Результаты теста");
    chart_axis_set_name(chart->x_axis, "Результат (верных ответов)");
    chart_axis_set_name(chart->y_axis, "Участников");
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // Participants are counted in whole numbers: a small class gets a line for each, not
    // the halves a spreadsheet would choose.
    chart_axis_set_min(chart->y_axis, 0);
    // Dereferencing the result requires spread to be non-empty. A largest count of 12 gives 12
    // steps of 1 on the axis; with 25 the spreadsheet chooses the step itself.
    const std::size_t most = *std::max_element(summary.spread.begin(), summary.spread.end());
    if (most <= 20)
        chart_axis_set_major_unit(chart->y_axis, 1);
    // The chart is anchored at row 0, column 3, to the right of the two columns of figures.
    Check(worksheet_insert_chart(sheet, 0, 3, chart));
    return failure;
}
