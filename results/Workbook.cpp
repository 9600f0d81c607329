#include "results/Workbook.h"

#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/RecordText.h"
#include "results/Summary.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view RecordsSheet = "Записи";
constexpr const char* SummarySheet = "Итоги";
// A spreadsheet's cell holds no more characters.
constexpr std::size_t LongestCell = 32767;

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
        const auto lead = static_cast<unsigned char>(name[i]);
        std::size_t length = lead < 0x80                           ? 1
                             : (lead >> 5) == 0x6 && lead >= 0xC2  ? 2
                             : (lead >> 4) == 0xE                  ? 3
                             : (lead >> 3) == 0x1E && lead <= 0xF4 ? 4
                                                                   : 0;
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= name.size() || (static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80)
                length = 0;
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

std::string SystemReason(lxw_error error) {
    if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE)
        return std::strerror(errno);
    return lxw_strerror(error);
}

} // namespace

class Workbook::Sheets : public LogSink {
public:
    Sheets(const std::string& path, FileColumn file, std::size_t sheetRows)
        : file_(file),
          sheetRows_(static_cast<lxw_row_t>(std::min<std::size_t>(sheetRows, LXW_ROW_MAX))) {
        // Tried now, so that a folder that cannot take the file is told before any reading;
        // a file that is there keeps its bytes until the workbook replaces it.
        if (std::FILE* probe = std::fopen(path.c_str(), "ab")) {
            std::fclose(probe);
        } else {
            failure = path + ": " + std::strerror(errno);
            return;
        }
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        tmpdir_ = folder.empty() ? std::string(".") : folder.string();
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        // A sheet's XML passes 4 GiB long before its rows run out.
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(path.c_str(), &options);
        if (!book_) {
            failure = path + ": " + std::strerror(errno);
            return;
        }
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        NewRecordsSheet();
    }

    ~Sheets() override {
        // A workbook that was never closed is closed so its temporary files go.
        if (book_)
            workbook_close(book_);
    }

    void StartFile(const std::string& name) {
        fileName_ = Utf8FileName(name);
        notes_.clear();
    }

    void Record(const LogRecord& record) override {
        summary_.Add(record);
        if (!failure.empty())
            return;
        const lxw_col_t first = NextRow();
        Check(worksheet_write_number(sheet_, row_, first, static_cast<double>(record.Number),
                                     nullptr));
        Text(first + 1, record.Participant);
        if (const auto result = record.Result())
            Check(worksheet_write_number(sheet_, row_, first + 2, *result, nullptr));
        cell_.clear();
        AppendRecordNote(cell_, record);
        WriteCell(first + 3);
        if (record.How == LogRecord::Reading::Whole) {
            lxw_col_t column = first + 4;
            for (int count : record.Finishes)
                Check(worksheet_write_number(sheet_, row_, column++, count, nullptr));
        } else {
            Text(first + 4, record.Tail);
        }
    }

    void Note(const LogNote& note) override { notes_.push_back(note); }

    void EndFile() {
        if (!failure.empty())
            notes_.clear();
        for (const LogNote& note : notes_) {
            const lxw_col_t first = NextRow();
            Text(first + 1, note.Bytes);
            cell_ = NoteText(note);
            WriteCell(first + 3);
        }
        notes_.clear();
    }

    bool Close() {
        if (!book_)
            return false;
        if (failure.empty())
            WriteSummary();
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr;
        if (closed != LXW_NO_ERROR && failure.empty())
            failure = SystemReason(closed);
        return failure.empty();
    }

    std::string failure;

private:
    // Moves to the next row, on a new sheet past a sheet's last; returns the first record
    // column, after the file column when there is one.
    lxw_col_t NextRow() {
        if (row_ + 1 >= sheetRows_)
            NewRecordsSheet();
        ++row_;
        const lxw_col_t first = file_ == FileColumn::With ? 1 : 0;
        if (first == 1)
            WriteString(0, fileName_);
        return first;
    }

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
        lxw_col_t column = 0;
        std::vector<std::pair<const char*, double>> headers;
        if (file_ == FileColumn::With)
            headers.push_back({"Файл", 24});
        headers.insert(
            headers.end(),
            {{"№", 5}, {"Участник", 28}, {"Результат", 11}, {"Примечание", 24}, {"Завершения", 5}});
        for (const auto& [title, width] : headers) {
            worksheet_set_column(sheet_, column, column, width, nullptr);
            Check(worksheet_write_string(sheet_, 0, column++, title, bold_));
        }
        // Every further finish takes a column as narrow as the first.
        worksheet_set_column(sheet_, column, column + 30, 5, nullptr);
        worksheet_freeze_panes(sheet_, 1, 0);
        row_ = 0;
    }

    // Bytes of the log, shown as the table shows them.
    void Text(lxw_col_t column, std::string_view bytes) {
        if (bytes.empty())
            return;
        cell_.clear();
        AppendShown(cell_, bytes);
        WriteCell(column);
    }

    void WriteCell(lxw_col_t column) {
        if (!cell_.empty())
            WriteString(column, cell_);
    }

    void WriteString(lxw_col_t column, std::string text) {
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

    FileColumn file_;
    lxw_row_t sheetRows_;
    std::string tmpdir_;
    lxw_workbook* book_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    int sheetCount_ = 0;
    lxw_row_t row_ = 0;
    std::string fileName_;
    std::string cell_;
    std::vector<LogNote> notes_;
    Summary summary_;
};

Workbook::Workbook(const std::string& path, FileColumn file, std::size_t sheetRows)
    : sheets_(std::make_unique<Sheets>(path, file, sheetRows)) {}

Workbook::~Workbook() = default;

const std::string& Workbook::Failure() const {
    return sheets_->failure;
}

Streamed Workbook::Add(const std::string& fileName, ReadOnlyFile& log) {
    sheets_->StartFile(fileName);
    const Streamed streamed = StreamLog(log, *sheets_);
    if (streamed.ok)
        sheets_->EndFile();
    return streamed;
}

bool Workbook::Close() {
    return sheets_->Close();
}
