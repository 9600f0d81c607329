#include "results/CsvReport.h"

#include "results/Decoded.h"
#include "results/RecordText.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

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

void AppendNumber(std::string& out, std::size_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

class Rows : public LogSink {
public:
    Rows(Printer& out, const std::string& fileName, FileColumn file)
        : out_(out), fileName_(fileName), file_(file) {}

    void Record(const LogRecord& record) override {
        std::string& line = Begin();
        AppendNumber(line, record.Number);
        line += ',';
        Field(line, [&](std::string& cell) { AppendDecoded(cell, record.Participant); });
        line += ',';
        Field(line, [&](std::string& cell) { AppendFinishes(cell, record, Controls::Kept); });
        line += ',';
        if (const auto result = record.Result())
            AppendNumber(line, static_cast<std::size_t>(*result));
        line += ',';
        Field(line, [&](std::string& cell) { AppendRecordNote(cell, record); });
        End();
    }

    void Note(const LogNote& note) override { notes_.push_back(note); }

    // Notes come after the file's records.
    void Notes() {
        for (const LogNote& note : notes_) {
            std::string& line = Begin();
            line += ',';
            Field(line, [&](std::string& cell) { AppendDecoded(cell, note.Bytes); });
            line += ",,,";
            AppendField(line, NoteText(note));
            End();
        }
    }

private:
    std::string& Begin() {
        std::string& line = out_.Text();
        if (file_ == FileColumn::With) {
            AppendField(line, fileName_);
            line += ',';
        }
        return line;
    }
    void End() {
        out_.Text() += "\r\n";
        out_.Written();
    }
    // The cell is made in the line, and made again quoted in the few rows that need it.
    template <typename Make> void Field(std::string& line, Make make) {
        const std::size_t start = line.size();
        make(line);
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
    std::string cell_;
    std::vector<LogNote> notes_;
};

} // namespace

void CsvReport::Header() {
    std::string& line = out_.Text();
    if (file_ == FileColumn::With)
        line += "Файл,";
    line += "№,Участник,Завершения,Результат,Примечание\r\n";
    out_.Written();
}

Streamed CsvReport::Add(const std::string& fileName, ReadOnlyFile& log) {
    Rows rows(out_, fileName, file_);
    const Streamed streamed = StreamLog(log, rows);
    if (streamed.ok)
        rows.Notes();
    return streamed;
}
