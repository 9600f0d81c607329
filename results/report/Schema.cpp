/*
 * Keeps each column's heading, alignment and sheet width in one table indexed by the Column's
 * value, and builds every output's cells from a record or a note. RecordCells::Take must come
 * first: it decides whether the name reads as UTF-8 and composes the note, after which Widths
 * measures without making text and AppendText writes each cell from the record's bytes. MakeCells
 * copies those texts and the numbers into Cells, whose strings keep their room from row to row.
 */
#include "results/Schema.h"

#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/RecordText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

struct ColumnInfo {
    std::string_view heading;
    Align align;
    double sheetWidth;
};

// In the order of Column.
constexpr ColumnInfo Infos[] = {
    {"Журнал", Align::Left, 24},
    {"№", Align::Right, 5},
    {"Участник", Align::Left, 28},
    // Every finish's count of right answers in order: "Завершения" read as how many finishes.
    {"Результаты завершений", Align::Left, 23},
    {"Результат", Align::Right, 11},
    {"Доля верных", Align::Right, 13},
    {"Примечание", Align::Left, 24},
};

const ColumnInfo& Info(Column column) {
    // Indexes by the enum's value, so Infos must list one entry per Column in the enum's order; an
    // entry out of place gives a column another's heading.
    return Infos[static_cast<std::size_t>(column)];
}

void AppendBytes(std::string& out, std::string_view bytes, Controls controls) {
    // Pictures for a terminal or a sheet; otherwise each byte is decoded from Windows-1251 as it
    // stands, control bytes kept.
    if (controls == Controls::AsPictures)
        AppendShown(out, bytes);
    else
        AppendDecoded(out, bytes);
}

// What the reader found, and that the name is in UTF-8 where it is.
void AppendCellNote(std::string& note, const LogRecord& record, bool utf8) {
    AppendRecordNote(note, record);
    if (!utf8)
        return;
    // The UTF-8 notice follows the reader's words: an unfinished UTF-8 name reads "тест не
    // закончен; записано не в кодировке Windows-1251".
    if (!note.empty())
        note += "; ";
    note += NotWindows1251;
}

// Where a column stands among the text outputs' columns.
constexpr std::size_t TextPlace(Column column) {
    std::size_t place = 0;
    // A column absent from TextColumns, such as Share or File, yields TextColumns.size(); Widths
    // passes only the five text columns.
    while (place < TextColumns.size() && TextColumns[place] != column)
        ++place;
    return place;
}

std::size_t Digits(std::size_t n) {
    std::size_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// In whole percent, as the workbook's cell shows the same share.
void AppendShare(std::string& out, std::optional<int> result) {
    // Nothing is appended without a result; a share of 0.666 becomes 67%, since lround rounds to
    // the nearest whole number.
    if (const auto share = ShareOf(result)) {
        AppendNumber(out, static_cast<std::size_t>(std::lround(*share * 100)));
        out += '%';
    }
}

void AppendParticipant(std::string& out, const LogRecord& record, bool utf8, Controls controls) {
    // A UTF-8 name is copied as UTF-8, with pictures only when asked; any other name is decoded
    // byte by byte.
    if (utf8)
        AppendUtf8Text(out, record.Participant, controls == Controls::AsPictures);
    else
        AppendBytes(out, record.Participant, controls);
}

// The counts with a space between, or the bytes after the last space where they do not read
// as counts.
void AppendFinishes(std::string& out, const LogRecord& record, Controls controls) {
    // A record not read whole has no counts to show, so its tail bytes stand in; finishes 3, 10
    // and 7 give "3 10 7".
    if (record.How != LogRecord::Reading::Whole) {
        AppendBytes(out, record.Tail, controls);
        return;
    }
    for (std::size_t i = 0; i < record.Finishes.size(); ++i) {
        if (i > 0)
            out += ' ';
        AppendNumber(out, static_cast<std::size_t>(record.Finishes[i]));
    }
}

} // namespace

std::string_view Heading(Column column) {
    return Info(column).heading;
}

Align Alignment(Column column) {
    return Info(column).align;
}

double SheetWidth(Column column) {
    return Info(column).sheetWidth;
}

std::string FinishHeading(std::size_t index) {
    return "Результат завершения " + std::to_string(index + 1);
}

void AppendNumber(std::string& out, std::size_t n) {
    // Most numbers of a log are counts of one digit.
    if (n < 10) {
        out += static_cast<char>('0' + n);
        return;
    }
    // A 64-bit size_t has at most 20 digits, so to_chars has room here.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

std::optional<double> ShareOf(std::optional<int> result) {
    if (!result)
        return std::nullopt;
    // Divides by HighestCount, the top of the spread's range, so that result gives 1 and 0 gives
    // 0.
    return static_cast<double>(*result) / HighestCount;
}

void Cells::AppendText(std::string& out, Column column) const {
    switch (column) {
    case Column::File:
        return;
    case Column::Participant:
    case Column::Finishes:
    case Column::Note: {
        // Text returns these three columns' stored strings without touching scratch, so this
        // string is only there for the call.
        std::string unused;
        out += Text(column, unused);
        return;
    }
    case Column::Number:
        if (number > 0)
            AppendNumber(out, number);
        return;
    case Column::Result:
        if (result)
            AppendNumber(out, static_cast<std::size_t>(*result));
        return;
    case Column::Share:
        AppendShare(out, result);
        return;
    }
}

// Text and AppendText call each other for disjoint columns: the text columns are views of stored
// strings, and the rest are built into scratch, so their view lasts only until scratch changes.
std::string_view Cells::Text(Column column, std::string& scratch) const {
    switch (column) {
    case Column::Participant:
        return participant;
    case Column::Finishes:
        return finishes;
    case Column::Note:
        return note;
    case Column::File:
    case Column::Number:
    case Column::Result:
    case Column::Share:
        break;
    }
    scratch.clear();
    AppendText(scratch, column);
    return scratch;
}

void MakeCells(const LogRecord& record, Controls controls, Cells& cells) {
    RecordCells& made = cells.made;
    // Take comes first, so the AppendText calls below read this record with these controls; made
    // keeps its note's room between rows.
    made.Take(record, controls);
    cells.number = record.Number;
    for (auto [column, text] :
         {std::pair{Column::Participant, &cells.participant},
          std::pair{Column::Finishes, &cells.finishes}, std::pair{Column::Note, &cells.note}}) {
        text->clear();
        made.AppendText(*text, column);
    }
    // Only a record read whole gets its counts; any other row keeps counts empty.
    cells.counted = record.How == LogRecord::Reading::Whole;
    cells.counts.clear();
    if (cells.counted)
        cells.counts = record.Finishes;
    cells.result = record.Result();
}

void MakeCells(const LogNote& note, Controls controls, Cells& cells) {
    // Every field is reset, since Cells reused from a record's row would otherwise keep that row's
    // values.
    cells.number = 0;
    cells.participant.clear();
    AppendBytes(cells.participant, note.Bytes, controls);
    cells.finishes.clear();
    cells.counted = false;
    cells.counts.clear();
    cells.result.reset();
    cells.note = NoteText(note);
}

void RecordCells::Take(const LogRecord& record) {
    // Only a pointer is kept: the record must outlive the Widths and AppendText calls that follow.
    record_ = &record;
    utf8_ = ReadsAsUtf8Text(record.Participant);
    note_.clear();
    AppendCellNote(note_, record, utf8_);
}

TextWidths RecordCells::Widths() const {
    const LogRecord& record = *record_;
    const auto result = record.Result();
    std::size_t finishes = record.Tail.size();
    if (record.How == LogRecord::Reading::Whole) {
        // The counts' digits and a space between each two.
        finishes = record.Finishes.empty() ? 0 : record.Finishes.size() - 1;
        // Finishes 3, 10 and 7 give two spaces plus 1, 2 and 1 digits, 6 in all, the width of "3
        // 10 7".
        for (int count : record.Finishes)
            finishes += Digits(static_cast<std::size_t>(count));
    }
    TextWidths widths;
    widths[TextPlace(Column::Number)] = record.Number > 0 ? Digits(record.Number) : 0;
    // Every byte of the log's code page is one character.
    widths[TextPlace(Column::Participant)] =
        utf8_ ? Utf8Width(record.Participant) : record.Participant.size();
    widths[TextPlace(Column::Finishes)] = finishes;
    widths[TextPlace(Column::Result)] = result ? Digits(static_cast<std::size_t>(*result)) : 0;
    widths[TextPlace(Column::Note)] = note_.empty() ? 0 : Utf8Width(note_);
    return widths;
}

void RecordCells::AppendText(std::string& out, Column column) const {
    const LogRecord& record = *record_;
    switch (column) {
    case Column::File:
        return;
    case Column::Number:
        if (record.Number > 0)
            AppendNumber(out, record.Number);
        return;
    case Column::Participant:
        AppendParticipant(out, record, utf8_, controls_);
        return;
    case Column::Finishes:
        AppendFinishes(out, record, controls_);
        return;
    case Column::Result:
        if (const auto result = record.Result())
            AppendNumber(out, static_cast<std::size_t>(*result));
        return;
    case Column::Share:
        AppendShare(out, record.Result());
        return;
    case Column::Note:
        out += note_;
        return;
    }
}
