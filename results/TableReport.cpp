/*
 * Prints one log as a terminal table by reading it twice. Measure takes every column's widest
 * cell, the widths are fitted to the line width, and the file is rewound. Rows then rereads
 * exactly the bytes measured, printing one aligned line per record while it collects the notes and
 * the summary, which follow the rows. Cells is reused for each record and holds its widths, its
 * note and its number's digits between measuring and printing.
 */
#include "results/TableReport.h"

#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/RecordText.h"
#include "results/Summary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace {

// Indexes Headers, Aligns, Narrowest and every widths array. Columns is the count of columns.
enum Column : std::size_t { Number, Participant, Finishes, Result, Note, Columns };

constexpr std::array<std::string_view, Columns> Headers = {"№", "Участник", "Завершения",
                                                           "Результат", "Примечание"};
constexpr std::array<Align, Columns> Aligns = {Align::Right, Align::Left, Align::Left, Align::Right,
                                               Align::Left};
// A name keeps at least this much before the other columns give way; a note and the finishes
// at least their header.
constexpr std::array<std::size_t, Columns> Narrowest = {0, 16, 10, 0, 16};
// Only these columns are handed to FitColumns to narrow. The number and the result keep their
// widths.
const std::vector<std::size_t> NarrowingOrder = {Participant, Finishes, Note};
// Of a note's bytes, at least this much is quoted whatever the width.
constexpr std::size_t ShortestQuote = 16;

void AppendNumber(std::string& out, std::size_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// A record's cells as the table shows them: their widths in characters, which the first
// reading needs alone, and each one's text, made straight into the line where it fits.
struct Cells {
    std::array<std::size_t, Columns> width{};
    std::string note;

    std::array<char, 24> number{};

    // Every width but the number's, which grows with the numbers: the widest is the last.
    void Measure(const LogRecord& record) {
        const auto result = record.Result();
        // Shown, every byte of a name is one character.
        width[Participant] = record.Participant.size();
        width[Finishes] = FinishesWidth(record);
        // The highest result takes two digits and any other one. A record with no result has an
        // empty cell.
        width[Result] = !result ? 0 : *result == HighestCount ? 2 : 1;
        note.clear();
        AppendRecordNote(note, record);
        width[Note] = Utf8Width(note);
    }

    // Keeps the digits in number for Append. For example record 137 leaves "137" and a width of 3.
    void MeasureNumber(const LogRecord& record) {
        width[Number] = static_cast<std::size_t>(
            std::to_chars(number.data(), number.data() + number.size(), record.Number).ptr -
            number.data());
    }

    void Append(std::string& out, Column column, const LogRecord& record) const {
        switch (column) {
        case Number:
            // Relies on MeasureNumber having run for this same record.
            out.append(number.data(), width[Number]);
            return;
        case Participant:
            AppendShown(out, record.Participant);
            return;
        case Finishes:
            AppendFinishes(out, record, Controls::AsPictures);
            return;
        case Result:
            if (const auto result = record.Result())
                AppendNumber(out, static_cast<std::size_t>(*result));
            return;
        case Note:
            out += note;
            return;
        case Columns:
            return;
        }
    }
};

class Measure : public LogSink {
public:
    std::array<std::size_t, Columns> widths{};

    Measure() {
        // Each column starts as wide as its heading, so a heading is never cut by narrow data.
        for (std::size_t i = 0; i < Columns; ++i)
            widths[i] = Utf8Width(Headers[i]);
    }
    void Record(const LogRecord& record) override {
        cells_.Measure(record);
        // Skips Number, whose width Widths derives from the record count instead.
        for (std::size_t i = Participant; i < Columns; ++i)
            widths[i] = std::max(widths[i], cells_.width[i]);
        ++records;
    }
    void Note(const LogNote&) override {}

    // Records are numbered from 1, so the widest number is their count.
    std::vector<std::size_t> Widths() const {
        std::vector<std::size_t> all(widths.begin(), widths.end());
        char digits[24];
        // For example 137 records give "137", 3 characters, which is wider than the one-character
        // "№".
        const auto length = std::to_chars(digits, digits + sizeof digits, records).ptr - digits;
        all[Number] = std::max(all[Number], static_cast<std::size_t>(length));
        return all;
    }

    std::size_t records = 0;

private:
    Cells cells_;
};

class Rows : public LogSink {
public:
    Rows(Printer& out, const std::vector<std::size_t>& widths) : out_(out), widths_(widths) {}

    void Record(const LogRecord& record) override {
        // Measured again because every line needs this record's own widths against the fitted
        // ones.
        cells_.Measure(record);
        cells_.MeasureNumber(record);
        summary.Add(record);
        std::string& line = out_.Text();
        // Nothing is padded after the last cell that has text.
        std::size_t last = Column::Note;
        // Finds the last cell with text. For example a record with no note but a result stops at
        // Result, and trailing empty cells add neither gap nor padding.
        while (last > Number && cells_.width[last] == 0)
            --last;
        for (std::size_t i = Number; i <= last; ++i) {
            const auto column = static_cast<Column>(i);
            if (i > Number)
                line.append(ColumnGap, ' ');
            const std::size_t have = cells_.width[i], room = widths_[i];
            // A cell wider than its fitted column is built apart in cut_, and AppendCell shortens
            // it to the room.
            if (have > room) {
                cut_.clear();
                cells_.Append(cut_, column, record);
                AppendCell(line, cut_, have, room, Aligns[i]);
                continue;
            }
            if (Aligns[i] == Align::Right)
                line.append(room - have, ' ');
            cells_.Append(line, column, record);
            // Padding only goes between cells, so no line ends in spaces.
            if (Aligns[i] == Align::Left && i < last)
                line.append(room - have, ' ');
        }
        line += '\n';
        out_.Written();
    }
    // Kept to be printed after the table, so notes do not break up the rows.
    void Note(const LogNote& note) override { notes.push_back(note); }

    Summary summary;
    std::vector<LogNote> notes;

private:
    Printer& out_;
    // Refers to the widths that Add owns, which outlive this Rows.
    const std::vector<std::size_t>& widths_;
    Cells cells_;
    std::string cut_;
};

std::string HeaderLine(const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < Columns; ++i) {
        if (i > 0)
            line.append(ColumnGap, ' ');
        AppendCell(line, Headers[i], widths[i], Aligns[i]);
    }
    // Trims the last heading's padding.
    line.erase(line.find_last_not_of(' ') + 1);
    return line + '\n';
}

std::string NoteLine(const LogNote& note, std::optional<std::size_t> width) {
    std::string line = "Примечание: " + NoteText(note);
    // A note with no bytes is printed as its explanation alone.
    if (note.Bytes.empty())
        return line + '\n';
    line += ": «";
    const std::string bytes = Shown(note.Bytes);
    std::size_t room = Utf8Width(bytes);
    if (width) {
        // taken adds one for the closing "»". The quote gets the rest of the line, but never less
        // than ShortestQuote and never more than the bytes. For example width 80 and a prefix of
        // 30 leave 49, and width 20 leaves 16.
        const std::size_t taken = Utf8Width(line) + 1;
        room = std::min(room, std::max(ShortestQuote, *width - std::min(*width, taken)));
    }
    AppendCell(line, bytes, room, Align::Left);
    return line + "»\n";
}

std::string SummaryLines(const Summary& summary) {
    std::string out = "Участников: " + std::to_string(summary.participants) +
                      ", закончили тест: " + std::to_string(summary.finished);
    if (summary.unread > 0)
        out += ", запись не прочитана: " + std::to_string(summary.unread);
    out += '\n';
    std::vector<std::string> results = {"Результат"};
    std::vector<std::string> counts = {"Участников"};
    for (std::size_t value = 0; value < summary.spread.size(); ++value) {
        results.push_back(std::to_string(value));
        counts.push_back(std::to_string(summary.spread[value]));
    }
    // The labels column is left-aligned and the counts right-aligned.
    std::vector<Align> align(results.size(), Align::Right);
    align[0] = Align::Left;
    return out + AlignColumns({results, counts}, align);
}

} // namespace

Streamed TableReport::Add(const std::string& fileName, ReadOnlyFile& log) {
    Measure measure;
    const Streamed measured = StreamLog(log, measure);
    // When the first reading or the rewind fails, nothing of this file is printed, and the bytes
    // read so far are returned.
    if (!measured.ok || !log.Rewind())
        return {false, measured.bytes};

    std::vector<std::size_t> widths = measure.Widths();
    if (width_)
        FitColumns(widths, {Narrowest.begin(), Narrowest.end()}, NarrowingOrder, *width_);

    // A blank line separates one file's table from the next.
    if (!first_)
        out_.Print("\n");
    first_ = false;
    out_.Print("Файл: " + Printable(fileName) + '\n');
    // The bytes measured and no more: a pupil's copy may append meanwhile.
    Rows rows(out_, widths);
    // A file holding only notes gets no column headings.
    if (measure.records > 0)
        out_.Print(HeaderLine(widths));
    const Streamed printed = StreamLog(log, rows, measured.bytes);
    // When the second reading fails, the notes and the summary are not printed.
    if (!printed.ok)
        return printed;
    for (const LogNote& note : rows.notes)
        out_.Print(NoteLine(note, width_));
    out_.Print(SummaryLines(rows.summary));
    return printed;
}
