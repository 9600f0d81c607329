#include "results/CsvReport.h"

#include "results/Schema.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A participant types the names; a spreadsheet would take one that begins like a formula
// ("=HYPERLINK(...)", "@SUM(...)") as one and run it when the teacher opens the file. Such a
// field keeps its text behind an apostrophe, which spreadsheets show and do not evaluate.
bool ReadsAsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

// The bytes that end a field or a row, or start a quoted field: a row's every byte is looked
// up once.
constexpr std::array<bool, 256> Special = [] {
    std::array<bool, 256> special{};
    for (unsigned char c : std::string_view(",\"\r\n"))
        special[c] = true;
    return special;
}();

bool NeedsQuotes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return Special[static_cast<unsigned char>(c)]; });
}

void AppendField(std::string& out, std::string_view given) {
    const bool formula = ReadsAsFormula(given);
    if (!NeedsQuotes(given)) {
        if (formula)
            out += '\'';
        out += given;
        return;
    }
    out += '"';
    if (formula)
        out += '\'';
    for (char c : given) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

class Rows : public LogSink {
public:
    Rows(Printer& out, const std::string& fileName, FileColumn file)
        : out_(out), fileName_(fileName), file_(file) {}

    // A record's cells are made in the line, a note's (rare) in cells of their own.
    void Record(const LogRecord& record) override {
        record_.Take(record);
        Write(record_);
    }
    void Note(const LogNote& note) override {
        MakeCells(note, Controls::Kept, cells_);
        Write(cells_);
    }

private:
    template <typename Row> void Write(const Row& row) {
        std::string& line = out_.Text();
        if (file_ == FileColumn::With) {
            AppendField(line, fileName_);
            line += ',';
        }
        for (std::size_t i = 0; i < TextColumns.size(); ++i) {
            if (i > 0)
                line += ',';
            Field(line, row, TextColumns[i]);
        }
        line += "\r\n";
        out_.Written();
    }
    // The cell is made in the line, and made again quoted in the few rows that need it. A
    // number's digits never need it.
    template <typename Row> void Field(std::string& line, const Row& row, Column column) {
        const std::size_t start = line.size();
        row.AppendText(line, column);
        if (column == Column::Number || column == Column::Result)
            return;
        const std::string_view made = std::string_view(line).substr(start);
        if (!ReadsAsFormula(made) && !NeedsQuotes(made))
            return;
        cell_.assign(made);
        line.resize(start);
        AppendField(line, cell_);
    }

    Printer& out_;
    const std::string& fileName_;
    FileColumn file_;
    RecordCells record_{Controls::Kept};
    Cells cells_;
    std::string cell_;
};

} // namespace

void CsvReport::Header() {
    std::string& line = out_.Text();
    if (file_ == FileColumn::With) {
        line += Heading(Column::File);
        line += ',';
    }
    for (std::size_t i = 0; i < TextColumns.size(); ++i) {
        if (i > 0)
            line += ',';
        line += Heading(TextColumns[i]);
    }
    line += "\r\n";
    out_.Written();
}

Streamed CsvReport::Add(const std::string& fileName, ReadOnlyFile& log) {
    Rows rows(out_, fileName, file_);
    return StreamLog(log, rows);
}
