#include "results/Workbook.h"

#include "platform/QuietStandardError.h"
#include "platform/StagedFile.h"
#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/Schema.h"
#include "results/Summary.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view RecordsSheet = "Записи";
constexpr const char* SummarySheet = "Итоги";
// A4, the paper of a school's printer.
constexpr std::uint8_t A4 = 9;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// In a workbook "_x0041_" stands for the character U+0041, so a name holding that text would
// come back as "A"; its underscore is written as the escape of an underscore, "_x005F_".
void EscapeCharacterCodes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos)
        return;
    std::string out;
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find("_x", at + 1)) {
        if (at + 7 <= text.size() && IsHexDigit(text[at + 2]) && IsHexDigit(text[at + 3]) &&
            IsHexDigit(text[at + 4]) && IsHexDigit(text[at + 5]) && text[at + 6] == '_') {
            out.append(text, from, at - from);
            out += "_x005F_";
            from = at + 1;
        }
    }
    out.append(text, from);
    text = std::move(out);
}

// Only a record or note longer than a cell meets this: its first characters and "…".
void CutToCell(std::string& text) {
    if (Utf8Width(text) <= LongestCell)
        return;
    std::string cut;
    AppendCut(cut, text, LongestCell);
    text = std::move(cut);
}

// A file's name as the system gave it may not be UTF-8: each byte that does not start or
// continue a UTF-8 character becomes U+FFFD, and control characters their pictures.
std::string Utf8FileName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = Utf8CharacterLength(name, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(name, i, length);
            i += length;
        }
    }
    return Printable(out);
}

// What the path names when it is there and is not a file: a workbook is not written over a
// device, a pipe or a folder, nor is one of them replaced by the workbook.
std::string NotAFile(const std::string& path) {
    std::error_code error;
    switch (std::filesystem::status(path, error).type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::none:
        return {};
    case std::filesystem::file_type::directory:
        return std::strerror(EISDIR);
    case std::filesystem::file_type::fifo:
        return "это канал (FIFO), а не файл книги";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "это устройство, а не файл книги";
    default:
        return "это не обычный файл";
    }
}

// The system's reason where a file of the workbook failed, as the user knows it ("No space
// left on device"), rather than the library's words for the step that failed.
std::string SystemReason(lxw_error error) {
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (errno != 0)
            return std::strerror(errno);
        break;
    default:
        break;
    }
    return lxw_strerror(error);
}

} // namespace

// Counts, in a first reading, the most finishes of any record: each gets a headed column.
class FinishCount : public LogSink {
public:
    void Record(const LogRecord& record) override {
        most = std::max(most, record.How == LogRecord::Reading::Whole ? record.Finishes.size()
                                                                      : std::size_t{1});
    }
    void Note(const LogNote&) override {}
    std::size_t most = 0;
};

class Workbook::Sheets : public LogSink {
public:
    Sheets(const std::string& path, FileColumn file, std::size_t sheetRows)
        : target_(path), file_(file),
          sheetRows_(static_cast<lxw_row_t>(std::min<std::size_t>(sheetRows, LXW_ROW_MAX))) {
        // Tried now, so that a folder that cannot take the file is told before any reading.
        // The workbook is written beside the path and replaces it only once it is whole.
        if (const std::string why = NotAFile(path); !why.empty()) {
            failure = path + ": " + why;
            return;
        }
        const StagedFile staged = MakeStagedFile(path);
        if (staged.path.empty()) {
            failure = path + ": " + std::strerror(staged.error);
            return;
        }
        staged_ = staged.path;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        tmpdir_ = folder.empty() ? std::string(".") : folder.string();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        // A sheet's XML passes 4 GiB long before its rows run out.
        options.use_zip64 = LXW_TRUE;
        {
            const QuietStandardError quiet;
            book_ = workbook_new_opt(staged_.c_str(), &options);
        }
        if (!book_) {
            failure = path + ": " + std::strerror(errno);
            return;
        }
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        percent_ = workbook_add_format(book_);
        format_set_num_format(percent_, "0%");
        tenths_ = workbook_add_format(book_);
        format_set_num_format(tenths_, "0.0");
        NewRecordsSheet();
    }

    ~Sheets() override {
        // A workbook that was never closed is closed so its temporary files go, and nothing
        // of it replaces the path.
        if (book_) {
            const QuietStandardError quiet;
            workbook_close(book_);
        }
        if (!staged_.empty())
            RemoveStagedFile(staged_);
    }

    void Measure(std::size_t finishes) { finishColumns_ = std::max(finishColumns_, finishes); }

    void StartFile(const std::string& name) { fileName_ = Utf8FileName(name); }

    void Record(const LogRecord& record) override {
        summary_.Add(record);
        MakeCells(record, Controls::AsPictures, cells_);
        WriteRow();
    }

    void Note(const LogNote& note) override {
        MakeCells(note, Controls::AsPictures, cells_);
        WriteRow();
    }

    bool Close() {
        if (!book_)
            return false;
        if (failure.empty()) {
            EndRecordsSheet();
            WriteSummary();
        }
        lxw_error closed;
        {
            const QuietStandardError quiet;
            errno = 0;
            closed = workbook_close(book_);
        }
        book_ = nullptr;
        if (closed != LXW_NO_ERROR && failure.empty())
            failure = SystemReason(closed);
        if (failure.empty()) {
            if (const int error = CommitStagedFile(staged_, target_); error != 0)
                failure = std::strerror(error);
            else
                staged_.clear();
        }
        return failure.empty();
    }

    std::string failure;

private:
    // The columns a row takes: after the file's, the sheet's, a finish's for each.
    lxw_col_t FirstColumn() const { return file_ == FileColumn::With ? 1 : 0; }
    lxw_col_t FinishColumns() const {
        return static_cast<lxw_col_t>(std::max<std::size_t>(finishColumns_, 1));
    }
    lxw_col_t LastColumn() const {
        return FirstColumn() + SheetColumns.size() - 2 + FinishColumns();
    }

    void WriteRow() {
        if (!failure.empty())
            return;
        lxw_col_t column = NextRow();
        for (Column kind : SheetColumns) {
            switch (kind) {
            case Column::Number:
                if (cells_.number > 0)
                    Number(column, static_cast<double>(cells_.number));
                break;
            case Column::Participant:
                WriteString(column, cells_.participant);
                break;
            case Column::Result:
                if (cells_.result)
                    Number(column, *cells_.result);
                break;
            case Column::Share:
                if (const auto share = cells_.Share())
                    Number(column, *share, percent_);
                break;
            case Column::Note:
                WriteString(column, cells_.note);
                break;
            case Column::Finishes:
                if (!cells_.counted) {
                    WriteString(column, cells_.finishes);
                    break;
                }
                for (int count : cells_.counts)
                    Number(column++, count);
                break;
            }
            ++column;
        }
    }

    // Moves to the next row, on a new sheet past a sheet's last; returns the first record
    // column, after the file column when there is one.
    lxw_col_t NextRow() {
        if (!headed_)
            WriteHeadings();
        if (row_ + 1 >= sheetRows_) {
            EndRecordsSheet();
            NewRecordsSheet();
            WriteHeadings();
        }
        ++row_;
        if (file_ == FileColumn::With)
            WriteString(0, fileName_);
        return FirstColumn();
    }

    // A sheet of records as it prints: landscape, one page wide, its heading on every page.
    void NewRecordsSheet() {
        ++sheetCount_;
        std::string name(RecordsSheet);
        if (sheetCount_ > 1)
            name += " " + std::to_string(sheetCount_);
        sheet_ = workbook_add_worksheet(book_, name.c_str());
        if (!sheet_) {
            failure = "лист " + name + " не создан";
            return;
        }
        worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, A4);
        worksheet_fit_to_pages(sheet_, 1, 0);
        worksheet_repeat_rows(sheet_, 0, 0);
        worksheet_freeze_panes(sheet_, 1, 0);
        row_ = 0;
        headed_ = false;
    }

    // The headings come once the first reading has counted the finishes.
    void WriteHeadings() {
        headed_ = true;
        if (!sheet_)
            return;
        lxw_col_t column = 0;
        const auto heading = [&](const std::string& title, double width) {
            worksheet_set_column(sheet_, column, column, width, nullptr);
            Check(worksheet_write_string(sheet_, 0, column++, title.c_str(), bold_));
        };
        if (file_ == FileColumn::With)
            heading(std::string(FileHeading), FileSheetWidth);
        for (Column kind : SheetColumns) {
            if (kind != Column::Finishes) {
                heading(std::string(Heading(kind)), SheetWidth(kind));
                continue;
            }
            for (lxw_col_t i = 0; i < FinishColumns(); ++i)
                heading(FinishHeading(i), SheetWidth(kind));
        }
    }

    // The filter's buttons over the headings of the sheet's rows.
    void EndRecordsSheet() {
        if (!headed_)
            WriteHeadings();
        if (sheet_)
            Check(worksheet_autofilter(sheet_, 0, 0, row_, LastColumn()));
    }

    void Number(lxw_col_t column, double value, lxw_format* format = nullptr) {
        Check(worksheet_write_number(sheet_, row_, column, value, format));
    }

    void WriteString(lxw_col_t column, std::string text) {
        if (text.empty())
            return;
        EscapeCharacterCodes(text);
        CutToCell(text);
        Check(worksheet_write_string(sheet_, row_, column, text.c_str(), nullptr));
    }

    void Check(lxw_error error) {
        if (error != LXW_NO_ERROR && failure.empty())
            failure = SystemReason(error);
    }

    void WriteSummary() {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, SummarySheet);
        if (!sheet) {
            failure = std::string("лист ") + SummarySheet + " не создан";
            return;
        }
        // The totals, the spread and its chart on one landscape page.
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, A4);
        worksheet_fit_to_pages(sheet, 1, 1);
        worksheet_set_column(sheet, 0, 0, 22, nullptr);
        worksheet_set_column(sheet, 1, 1, 11, nullptr);
        const std::pair<const char*, std::size_t> totals[] = {
            {"Участников", summary_.participants},
            {"Закончили тест", summary_.finished},
            {"Запись не прочитана", summary_.unread}};
        lxw_row_t row = 0;
        for (const auto& [title, count] : totals) {
            Check(worksheet_write_string(sheet, row, 0, title, nullptr));
            Check(worksheet_write_number(sheet, row++, 1, static_cast<double>(count), nullptr));
        }
        const std::pair<const char*, std::optional<double>> results[] = {
            {"Средний результат", summary_.Average()}, {"Медиана", summary_.Median()}};
        for (const auto& [title, value] : results) {
            Check(worksheet_write_string(sheet, row, 0, title, nullptr));
            if (value)
                Check(worksheet_write_number(sheet, row, 1, *value, tenths_));
            ++row;
        }
        const lxw_row_t header = row + 1;
        Check(worksheet_write_string(sheet, header, 0, "Результат", bold_));
        Check(worksheet_write_string(sheet, header, 1, "Участников", bold_));
        for (std::size_t value = 0; value < summary_.spread.size(); ++value) {
            const auto at = static_cast<lxw_row_t>(header + 1 + value);
            Check(worksheet_write_number(sheet, at, 0, static_cast<double>(value), nullptr));
            Check(worksheet_write_number(sheet, at, 1, static_cast<double>(summary_.spread[value]),
                                         nullptr));
        }
        const lxw_row_t first = header + 1, last = header + HighestCount + 1;
        lxw_chart* chart = workbook_add_chart(book_, LXW_CHART_COLUMN);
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
        const std::size_t most = *std::max_element(summary_.spread.begin(), summary_.spread.end());
        if (most <= 20)
            chart_axis_set_major_unit(chart->y_axis, 1);
        Check(worksheet_insert_chart(sheet, 0, 3, chart));
    }

    std::string target_;
    std::string staged_; // the workbook until it replaces the target
    FileColumn file_;
    lxw_row_t sheetRows_;
    std::string tmpdir_;
    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* percent_ = nullptr;
    lxw_format* tenths_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    int sheetCount_ = 0;
    lxw_row_t row_ = 0;
    bool headed_ = false;
    std::size_t finishColumns_ = 0;
    std::string fileName_;
    Cells cells_;
    Summary summary_;
};

Workbook::Workbook(const std::string& path, FileColumn file, std::size_t sheetRows)
    : sheets_(std::make_unique<Sheets>(path, file, sheetRows)) {}

Workbook::~Workbook() = default;

const std::string& Workbook::Failure() const {
    return sheets_->failure;
}

Streamed Workbook::Measure(ReadOnlyFile& log) {
    FinishCount count;
    const Streamed streamed = StreamLog(log, count);
    sheets_->Measure(count.most);
    return streamed;
}

Streamed Workbook::Add(const std::string& fileName, ReadOnlyFile& log) {
    sheets_->StartFile(fileName);
    return StreamLog(log, *sheets_);
}

bool Workbook::Close() {
    return sheets_->Close();
}
