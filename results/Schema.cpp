/*
 * Shares a column layout and a row of cells between the reports. One table, indexed by Column,
 * gives each column its heading, alignment and sheet width. MakeCells fills a reused Cells from a
 * log record or a note: the participant, the finishes and the note become text, and the number and
 * result stay numbers. Text and AppendText then give each column as text, either a view of a
 * stored string or digits built into a caller's buffer.
 */
#include "results/Schema.h"

#include "results/Decoded.h"
#include "results/RecordText.h"

#include <charconv>

namespace {

struct ColumnInfo {
    std::string_view heading;
    Align align;
    double sheetWidth;
};

// In the order of Column.
constexpr ColumnInfo Infos[] = {
    {"№", Align::Right, 5},
    {"Участник", Align::Left, 28},
    {"Завершения", Align::Left, 14},
    {"Результат", Align::Right, 11},
    {"Доля верных", Align::Right, 13},
    {"Примечание", Align::Left, 24},
};

// Casts the enum straight to an index, so Infos must list the columns in Column's order.
const ColumnInfo& Info(Column column) {
    return Infos[static_cast<std::size_t>(column)];
}

void AppendBytes(std::string& out, std::string_view bytes, Controls controls) {
    if (controls == Controls::AsPictures)
        AppendShown(out, bytes);
    else
        AppendDecoded(out, bytes);
}

// Joins notes with "; " and puts nothing before the first one.
void AppendNote(std::string& note, std::string_view more) {
    if (!note.empty())
        note += "; ";
    note += more;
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
    return "Завершение " + std::to_string(index + 1);
}

void AppendNumber(std::string& out, std::size_t n) {
    // 24 characters hold the 20 digits of the largest 64-bit size_t, so to_chars always has room
    // here.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

std::optional<double> Cells::Share() const {
    if (!result)
        return std::nullopt;
    // The result as a fraction of HighestCount, for example 7 out of 10 gives 0.7. A row without a
    // result has no share.
    return static_cast<double>(*result) / HighestCount;
}

void Cells::AppendText(std::string& out, Column column) const {
    switch (column) {
    case Column::Participant:
    case Column::Finishes:
    case Column::Note: {
        // Text returns these columns as views of members and never writes to the scratch, so a
        // throwaway string serves.
        std::string unused;
        out += Text(column, unused);
        return;
    }
    case Column::Number:
        // A number of 0 marks a note's row, so its cell stays empty.
        if (number > 0)
            AppendNumber(out, number);
        return;
    case Column::Result:
        if (result)
            AppendNumber(out, static_cast<std::size_t>(*result));
        return;
    case Column::Share:
        if (result) {
            // Whole percent, rounded down by integer division. For example 7 × 100 / 10 gives
            // "70%".
            AppendNumber(out, static_cast<std::size_t>(*result) * 100 / HighestCount);
            out += '%';
        }
        return;
    }
}

// The view for a numeric column points into the scratch, so it is valid only until the scratch
// changes.
std::string_view Cells::Text(Column column, std::string& scratch) const {
    switch (column) {
    case Column::Participant:
        return participant;
    case Column::Finishes:
        return finishes;
    case Column::Note:
        return note;
    case Column::Number:
    case Column::Result:
    case Column::Share:
        break;
    }
    scratch.clear();
    AppendText(scratch, column);
    return scratch;
}

// Every field is reset or overwritten because one Cells is reused for row after row.
void MakeCells(const LogRecord& record, Controls controls, Cells& cells) {
    cells.number = record.Number;
    cells.participant.clear();
    cells.note.clear();
    AppendRecordNote(cells.note, record);
    // A name whose bytes read as UTF-8 is kept as UTF-8 and gets the NotWindows1251 note. Any
    // other name is decoded, or shown with pictures for control bytes.
    if (ReadsAsUtf8Text(record.Participant)) {
        AppendUtf8Text(cells.participant, record.Participant, controls == Controls::AsPictures);
        AppendNote(cells.note, NotWindows1251);
    } else {
        AppendBytes(cells.participant, record.Participant, controls);
    }
    cells.finishes.clear();
    // Only a record read whole has numbers for its finishes. Any other record shows its raw tail
    // bytes instead, and counted stays false, so a workbook writes them as text.
    cells.counted = record.How == LogRecord::Reading::Whole;
    cells.counts.clear();
    if (cells.counted) {
        cells.counts = record.Finishes;
        for (std::size_t i = 0; i < record.Finishes.size(); ++i) {
            if (i > 0)
                cells.finishes += ' ';
            AppendNumber(cells.finishes, static_cast<std::size_t>(record.Finishes[i]));
        }
    } else {
        AppendBytes(cells.finishes, record.Tail, controls);
    }
    cells.result = record.Result();
}

void MakeCells(const LogNote& note, Controls controls, Cells& cells) {
    // A note has no number, counts or result. Its bytes fill the participant column and its
    // explanation the note column.
    cells.number = 0;
    cells.participant.clear();
    AppendBytes(cells.participant, note.Bytes, controls);
    cells.finishes.clear();
    cells.counted = false;
    cells.counts.clear();
    cells.result.reset();
    cells.note = NoteText(note);
}
