/*
 * Turns read log contents either into a terminal table with a result summary or into CSV lines,
 * with one five-cell row per record. Cells come from the record's bytes decoded to UTF-8. The
 * table shows control bytes as pictures, while CSV keeps them and guards against formulas and
 * separators.
 */
#include "results/Report.h"

#include "log/Windows1251.h"
#include "results/Columns.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

using Row = std::vector<std::string>;

const Row Headers = {"№", "Участник", "Завершения", "Результат", "Примечание"};

std::string Quoted(const std::string& utf8) {
    return "«" + utf8 + "»";
}

// A record read whole lists its counts, such as {3, 10} as "3 10"; any other record shows its tail
// bytes as they stand.
std::string FinishesText(const LogRecord& record) {
    if (record.How != LogRecord::Reading::Whole)
        return Windows1251ToUtf8(record.Tail);
    std::string text;
    for (int count : record.Finishes) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(count);
    }
    return text;
}

std::string ResultText(const LogRecord& record) {
    const auto result = record.Result();
    return result ? std::to_string(*result) : std::string();
}

// A record read whole gets a note only when it has no finishes.
std::string RecordNote(const LogRecord& record) {
    switch (record.How) {
    case LogRecord::Reading::Whole:
        return record.Finishes.empty() ? "тест не закончен" : "";
    case LogRecord::Reading::NoSeparator:
        return "запись оборвана: нет пробела после имени";
    case LogRecord::Reading::TailNotDigits:
        return "после имени не цифры";
    case LogRecord::Reading::DigitsDoNotSplit:
        return "цифры не делятся на результаты от 0 до 10";
    }
    return {};
}

std::string NoteText(const LogNote& note) {
    const std::string size = std::to_string(note.Bytes.size());
    switch (note.What) {
    case LogNote::Kind::EmptyFile:
        return "файл пуст";
    case LogNote::Kind::BytesBeforeFirstRecord:
        return "до первой записи " + size + " байт";
    case LogNote::Kind::CutAtMarker:
        return "байт 0E на смещении " + std::to_string(note.Offset) +
               ": следующая запись программы отрежет отсюда " + size + " байт";
    case LogNote::Kind::BeingWritten:
        return "во время чтения в файл писала программа: показано всё, что она успела записать";
    }
    return {};
}

// A terminal shows the control bytes a participant's cells may hold as pictures; a CSV field
// keeps them as they are.
enum class ControlBytes { Kept, AsPictures };

// Only the two cells taken from typed bytes can hold control bytes; the number, result and note
// are digits or fixed text.
Row RecordRow(const LogRecord& record, ControlBytes controls) {
    std::string participant = Windows1251ToUtf8(record.Participant);
    std::string finishes = FinishesText(record);
    if (controls == ControlBytes::AsPictures) {
        participant = Printable(participant);
        finishes = Printable(finishes);
    }
    return {std::to_string(record.Number), participant, finishes, ResultText(record),
            RecordNote(record)};
}

// Each result is a slot in spread, so a result must lie from 0 to HighestCount. Results 7, 7, none
// on a whole record and none on a broken one give four participants, two finished, one unread and
// a count of 2 under 7.
std::string Summary(const LogContents& log) {
    std::array<int, HighestCount + 1> spread{};
    int finished = 0;
    int unread = 0;
    for (const LogRecord& record : log.Records) {
        if (const auto result = record.Result()) {
            ++finished;
            ++spread[static_cast<std::size_t>(*result)];
        } else if (record.How != LogRecord::Reading::Whole) {
            ++unread;
        }
    }
    std::string out = "Участников: " + std::to_string(log.Records.size()) +
                      ", закончили тест: " + std::to_string(finished);
    if (unread > 0)
        out += ", запись не прочитана: " + std::to_string(unread);
    out += '\n';
    Row results = {"Результат"};
    Row counts = {"Участников"};
    for (std::size_t value = 0; value < spread.size(); ++value) {
        results.push_back(std::to_string(value));
        counts.push_back(std::to_string(spread[value]));
    }
    // The row headings go left and the numbers right.
    std::vector<Align> align(results.size(), Align::Right);
    align[0] = Align::Left;
    return out + AlignColumns({results, counts}, align);
}

// A participant types the names; a spreadsheet would take one that begins like a formula
// ("=HYPERLINK(...)", "@SUM(...)") as one and run it when the teacher opens the file. Such a
// field keeps its text behind an apostrophe, which spreadsheets show and do not evaluate.
bool ReadsAsFormula(const std::string& text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

std::string CsvField(const std::string& given) {
    // The apostrophe goes in before the quoting test, so =1,2 becomes '=1,2 and then, since it
    // holds a comma, is wrapped in double quotes.
    const std::string text = ReadsAsFormula(given) ? "'" + given : given;
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    // Inside quotes each double quote is doubled.
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string CsvLine(const std::string& fileName, const Row& row, FileColumn file) {
    std::string line;
    if (file == FileColumn::With)
        line = CsvField(fileName) + ',';
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(row[i]);
    }
    return line + "\r\n";
}

} // namespace

std::string TableReport(const std::string& fileName, const LogContents& log) {
    std::string out = "Файл: " + Printable(fileName) + '\n';
    // The table is left out for a log without records, but its notes and the summary still follow.
    if (!log.Records.empty()) {
        std::vector<Row> rows = {Headers};
        for (const LogRecord& record : log.Records)
            rows.push_back(RecordRow(record, ControlBytes::AsPictures));
        out +=
            AlignColumns(rows, {Align::Right, Align::Left, Align::Left, Align::Right, Align::Left});
    }
    for (const LogNote& note : log.Notes) {
        out += "Примечание: " + NoteText(note);
        if (!note.Bytes.empty())
            out += ": " + Quoted(Printable(Windows1251ToUtf8(note.Bytes)));
        out += '\n';
    }
    return out + Summary(log);
}

std::string CsvHeader(FileColumn file) {
    // The header row's file cell reads "Файл", and it is present only under FileColumn::With.
    return CsvLine("Файл", Headers, file);
}

std::string CsvRows(const std::string& fileName, const LogContents& log, FileColumn file) {
    std::string out;
    for (const LogRecord& record : log.Records)
        out += CsvLine(fileName, RecordRow(record, ControlBytes::Kept), file);
    for (const LogNote& note : log.Notes)
        out += CsvLine(fileName, {"", Windows1251ToUtf8(note.Bytes), "", "", NoteText(note)}, file);
    return out;
}
