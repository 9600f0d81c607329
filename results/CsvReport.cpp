#include "results/CsvReport.h"

#include "results/Schema.h"

#include <algorithm>
#include <string_view>

namespace {

// A participant types the names; a spreadsheet would take one that begins like a formula
// ("=HYPERLINK(...)", "@SUM(...)") as one and run it when the teacher opens the file. Such a
// field keeps its text behind an apostrophe, which spreadsheets show and do not evaluate.
bool ReadsAsFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

bool NeedsQuotes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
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

    void Record(const LogRecord& record) override {
        MakeCells(record, Controls::Kept, cells_);
        Row();
    }
    void Note(const LogNote& note) override {
        MakeCells(note, Controls::Kept, cells_);
        Row();
    }

private:
    void Row() {
        std::string& line = out_.Text();
        if (file_ == FileColumn::With) {
            AppendField(line, fileName_);
            line += ',';
        }
        for (std::size_t i = 0; i < TextColumns.size(); ++i) {
            if (i > 0)
                line += ',';
            Field(line, TextColumns[i]);
        }
        line += "\r\n";
        out_.Written();
    }
    // The cell is made in the line, and made again quoted in the few rows that need it. A
    // number's digits never need it.
    void Field(std::string& line, Column column) {
        const std::size_t start = line.size();
        cells_.AppendText(line, column);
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
    Cells cells_;
    std::string cell_;
};

} // namespace

void CsvReport::Header() {
    std::string& line = out_.Text();
    if (file_ == FileColumn::With) {
        line += FileHeading;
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
