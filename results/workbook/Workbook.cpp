/*
 * Writes logs into an xlsx workbook through libxlsxwriter in constant-memory mode, so each row
 * goes to the file as it streams in. Workbook is a thin front over the hidden Sheets sink and
 * needs its calls in a fixed order. First, Measure runs FinishCount over every log to widen the
 * finish columns. Next, Add streams each log into Sheets, which turns every record and note into a
 * row and adds each record to the summary. Last, Close ends the records sheet, writes the summary
 * sheet and closes the file. Headings wait for the first row, so the finish count is known by
 * then. Only the first failure is kept, and once one is set no further rows are written.
 */
#include "results/Workbook.h"

#include "platform/QuietStandardError.h"
#include "results/Schema.h"
#include "results/SheetText.h"
#include "results/Summary.h"
#include "results/SummarySheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view RecordsSheet = "Записи";

// The system's reason where a file of the workbook failed, as the user knows it ("No space
// left on device"), rather than the library's words for the step that failed.
std::string SystemReason(lxw_error error) {
    // For file and zip steps the system's errno is used when it is set; Close zeroes errno before
    // closing, so a stale value is not shown.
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
        // A record that was not read whole takes a single finish column.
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
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // Temporary files go beside the target, or in "." for a bare file name. tmpdir_ is a
        // member, so the pointer given in options stays valid while Sheets lives.
        tmpdir_ = folder.empty() ? std::string(".") : folder.string();
        lxw_workbook_options options{};
        // In constant-memory mode rows must be written in order, one whole row before the next;
        // this is why the headings and every row are written exactly once, top to bottom.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        // A sheet's XML passes 4 GiB long before its rows run out.
        options.use_zip64 = LXW_TRUE;
        {
            const QuietStandardError quiet;
            book_ = workbook_new_opt(target_.c_str(), &options);
        }
        // Without a workbook every later step is skipped; the caller finds the reason through
        // Failure.
        if (!book_) {
            failure = path + ": " + std::strerror(errno);
            return;
        }
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        percent_ = workbook_add_format(book_);
        format_set_num_format(percent_, "0%");
        // The first records sheet is made now, but its headings wait for the first row.
        NewRecordsSheet();
    }

    ~Sheets() override {
        // A workbook that was never closed is closed so its temporary files go.
        if (book_) {
            const QuietStandardError quiet;
            workbook_close(book_);
        }
    }

    // Called once for each log in the first reading; the largest count sets the finish columns.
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
        // After an earlier failure the workbook is still closed, so that its temporary files go,
        // but nothing more is written to it.
        if (failure.empty()) {
            EndRecordsSheet();
            Check(WriteSummarySheet(book_, summary_, bold_));
        }
        lxw_error closed;
        {
            const QuietStandardError quiet;
            errno = 0;
            closed = workbook_close(book_);
        }
        // Cleared so the destructor does not close the workbook again and a second Close returns
        // false.
        book_ = nullptr;
        if (closed != LXW_NO_ERROR && failure.empty())
            failure = SystemReason(closed);
        return failure.empty();
    }

    std::string failure;

private:
    // The columns a row takes: after the file's, the sheet's, a finish's for each.
    lxw_col_t FirstColumn() const { return file_ == FileColumn::With ? 1 : 0; }
    lxw_col_t FinishColumns() const {
        // At least one finish column, even when no record had a finish.
        return static_cast<lxw_col_t>(std::max<std::size_t>(finishColumns_, 1));
    }
    lxw_col_t LastColumn() const {
        // The heading is one column per kind other than Finishes plus the finish columns, so the
        // last index is first + (kinds − 1) + finish columns − 1. For example, six kinds, no file
        // column and one finish column give column 5.
        return FirstColumn() + SheetColumns.size() - 2 + FinishColumns();
    }

    void WriteRow() {
        if (!failure.empty())
            return;
        lxw_col_t column = NextRow();
        for (Column kind : SheetColumns) {
            switch (kind) {
            case Column::Number:
                // A number of 0 leaves the cell blank.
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
                // Finishes that were not counted go into one text cell; counted ones take one
                // column each.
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
        // Row 0 holds the headings, so with sheetRows_ = 4 records go in rows 1 to 3, and the
        // fourth record starts a new sheet.
        if (row_ + 1 >= sheetRows_) {
            EndRecordsSheet();
            NewRecordsSheet();
            WriteHeadings();
        }
        ++row_;
        // The file's name is repeated on every row, so rows stay attributable after sorting or
        // filtering.
        if (file_ == FileColumn::With)
            WriteString(0, fileName_);
        return FirstColumn();
    }

    // A sheet of records as it prints: landscape, one page wide, its heading on every page.
    void NewRecordsSheet() {
        ++sheetCount_;
        std::string name(RecordsSheet);
        // The second sheet is named "Записи 2", the third "Записи 3" and so on.
        if (sheetCount_ > 1)
            name += " " + std::to_string(sheetCount_);
        sheet_ = workbook_add_worksheet(book_, name.c_str());
        if (!sheet_) {
            failure = "лист " + name + " не создан";
            return;
        }
        worksheet_set_landscape(sheet_);
        worksheet_set_paper(sheet_, A4Paper);
        // One page wide and as many pages tall as needed; the heading row repeats on every printed
        // page and stays frozen on screen.
        worksheet_fit_to_pages(sheet_, 1, 0);
        worksheet_repeat_rows(sheet_, 0, 0);
        worksheet_freeze_panes(sheet_, 1, 0);
        row_ = 0;
        headed_ = false;
    }

    // The headings come once the first reading has counted the finishes.
    void WriteHeadings() {
        // Marked before the sheet is checked, so a sheet that could not be made is not retried on
        // every row.
        headed_ = true;
        if (!sheet_)
            return;
        lxw_col_t column = 0;
        const auto heading = [&](const std::string& title, double width) {
            worksheet_set_column(sheet_, column, column, width, nullptr);
            Check(worksheet_write_string(sheet_, 0, column++, title.c_str(), bold_));
        };
        if (file_ == FileColumn::With)
            heading(std::string(Heading(Column::File)), SheetWidth(Column::File));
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
        // The filter spans the heading and every record row written, across all the columns of a
        // row.
        if (sheet_)
            Check(worksheet_autofilter(sheet_, 0, 0, row_, LastColumn()));
    }

    void Number(lxw_col_t column, double value, lxw_format* format = nullptr) {
        Check(worksheet_write_number(sheet_, row_, column, value, format));
    }

    // The text goes through a string kept from cell to cell, so that a cell allocates
    // nothing.
    void WriteString(lxw_col_t column, const std::string& text) {
        // Empty text leaves the cell blank.
        if (text.empty())
            return;
        text_ = text;
        AsSheetText(text_);
        Check(worksheet_write_string(sheet_, row_, column, text_.c_str(), nullptr));
    }

    void Check(lxw_error error) {
        // Only the first error is kept; once it is set, WriteRow writes nothing more.
        if (error != LXW_NO_ERROR && failure.empty())
            failure = SystemReason(error);
    }

    std::string target_;
    FileColumn file_;
    lxw_row_t sheetRows_;
    std::string tmpdir_;
    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* percent_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    int sheetCount_ = 0;
    lxw_row_t row_ = 0;
    bool headed_ = false;
    std::size_t finishColumns_ = 0;
    std::string fileName_;
    Cells cells_;
    std::string text_;
    Summary summary_;
};

// The constructor may already have set a failure, which the caller reads through Failure before
// adding anything.
Workbook::Workbook(const std::string& path, FileColumn file, std::size_t sheetRows)
    : sheets_(std::make_unique<Sheets>(path, file, sheetRows)) {}

Workbook::~Workbook() = default;

const std::string& Workbook::Failure() const {
    return sheets_->failure;
}

Streamed Workbook::Measure(ReadOnlyFile& log) {
    FinishCount count;
    // The whole log is read only to count finishes, and its Streamed result goes back so the
    // caller has the byte count.
    const Streamed streamed = StreamLog(log, count);
    sheets_->Measure(count.most);
    return streamed;
}

Streamed Workbook::Add(const std::string& fileName, ReadOnlyFile& log, std::size_t limit) {
    // Every row that follows carries this file's name until the next log starts.
    sheets_->StartFile(fileName);
    return StreamLog(log, *sheets_, limit);
}

bool Workbook::Close() {
    return sheets_->Close();
}
