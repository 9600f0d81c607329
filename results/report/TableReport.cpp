#include "results/TableReport.h"

#include "results/Columns.h"
#include "results/Decoded.h"
#include "results/RecordText.h"
#include "results/Schema.h"
#include "results/Summary.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::size_t Columns = TextColumns.size();
enum Place : std::size_t { NumberAt, ParticipantAt, FinishesAt, ResultAt, NoteAt };
static_assert(TextColumns[ParticipantAt] == Column::Participant &&
              TextColumns[FinishesAt] == Column::Finishes && TextColumns[NoteAt] == Column::Note);

// A name keeps at least this much before the other columns give way; a note and then the
// finishes at least ten characters (the finishes' heading is the last to be cut, as it alone
// says what the column holds), and a longer note is cut like a name.
constexpr std::array<std::size_t, Columns> Narrowest = {0, 16, 10, 0, 10};
const std::vector<std::size_t> NarrowingOrder = {ParticipantAt, NoteAt, FinishesAt};
// Of a note's bytes, at least this much is quoted whatever the width.
constexpr std::size_t ShortestQuote = 16;

class Measure : public LogSink {
public:
    std::vector<std::size_t> widths;

    Measure() {
        for (Column column : TextColumns)
            widths.push_back(Utf8Width(Heading(column)));
    }
    // The widths alone: no cell's text is made.
    void Record(const LogRecord& record) override {
        cells_.Take(record);
        const TextWidths have = cells_.Widths();
        for (std::size_t i = 0; i < Columns; ++i)
            widths[i] = std::max(widths[i], have[i]);
        ++records;
    }
    void Note(const LogNote&) override {}

    std::size_t records = 0;

private:
    RecordCells cells_{Controls::AsPictures};
};

std::string NoteLine(const LogNote& note, std::optional<std::size_t> width);

class Rows : public LogSink {
public:
    Rows(Printer& out, const std::vector<std::size_t>& widths, std::optional<std::size_t> width)
        : out_(out), widths_(widths), width_(width) {
        for (std::size_t i = 0; i < Columns; ++i)
            aligns_[i] = Alignment(TextColumns[i]);
    }

    void Record(const LogRecord& record) override {
        cells_.Take(record);
        summary.Add(record);
        const TextWidths have = cells_.Widths();
        std::string& line = out_.Text();
        // Nothing is padded after the last cell that has text.
        std::size_t last = NoteAt;
        while (last > NumberAt && have[last] == 0)
            --last;
        // The spaces between two texts, a cell's padding and the gap, are appended at once.
        std::size_t spaces = 0;
        for (std::size_t i = NumberAt; i <= last; ++i) {
            if (i > NumberAt)
                spaces += ColumnGap;
            const Column column = TextColumns[i];
            const Align align = aligns_[i];
            const std::size_t room = widths_[i];
            // A cell that fits is made in the line; one to cut is made aside first.
            if (have[i] > room) {
                line.append(spaces, ' ');
                spaces = 0;
                cut_.clear();
                cells_.AppendText(cut_, column);
                AppendCell(line, cut_, have[i], room, align);
                // A cut that ends short of its room (a space dropped before the ellipsis)
                // leaves no padding at the line's end.
                if (i == last && align == Align::Left)
                    line.erase(line.find_last_not_of(' ') + 1);
                continue;
            }
            const std::size_t pad = i == last && align == Align::Left ? 0 : room - have[i];
            if (align == Align::Right)
                spaces += pad;
            if (spaces > 0)
                line.append(spaces, ' ');
            spaces = align == Align::Left ? pad : 0;
            cells_.AppendText(line, column);
        }
        line += '\n';
        out_.Written();
    }
    void Note(const LogNote& note) override { out_.Print(NoteLine(note, width_)); }

    Summary summary;

private:
    Printer& out_;
    const std::vector<std::size_t>& widths_;
    std::optional<std::size_t> width_;
    std::array<Align, Columns> aligns_{};
    RecordCells cells_{Controls::AsPictures};
    std::string cut_;
};

std::string HeaderLine(const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t i = 0; i < Columns; ++i) {
        if (i > 0)
            line.append(ColumnGap, ' ');
        AppendCell(line, Heading(TextColumns[i]), widths[i], Alignment(TextColumns[i]));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line + '\n';
}

std::string NoteLine(const LogNote& note, std::optional<std::size_t> width) {
    std::string line = "Примечание: " + NoteText(note);
    if (note.Bytes.empty())
        return line + '\n';
    line += ": «";
    const std::string bytes = Shown(note.Bytes);
    std::size_t room = Utf8Width(bytes);
    if (width) {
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
    std::vector<Align> align(results.size(), Align::Right);
    align[0] = Align::Left;
    return out + AlignColumns({results, counts}, align);
}

} // namespace

Streamed TableReport::Add(const std::string& fileName, ReadOnlyFile& log) {
    Measure measure;
    const Streamed measured = StreamLog(log, measure);
    if (!measured.ok || !log.Rewind())
        return {false, measured.bytes};

    std::vector<std::size_t> widths = measure.widths;
    if (width_)
        FitColumns(widths, {Narrowest.begin(), Narrowest.end()}, NarrowingOrder, *width_);

    if (!first_)
        out_.Print("\n");
    first_ = false;
    out_.Print("Файл: " + Printable(fileName) + '\n');
    // The bytes measured and no more: a pupil's copy may append meanwhile.
    Rows rows(out_, widths, width_);
    if (measure.records > 0)
        out_.Print(HeaderLine(widths));
    const Streamed printed = StreamLog(log, rows, measured.bytes);
    if (!printed.ok)
        return printed;
    out_.Print(SummaryLines(rows.summary));
    return printed;
}
