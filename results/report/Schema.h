#pragma once

#include "log/ResultLogReader.h"
#include "results/Columns.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns of the teacher's outputs, defined once: the terminal's table, the CSV, the
// workbook and the class window's table each write the same cells under the same headings,
// made by one step from a record or a note.

// File: given several logs, each row's log, named by the output itself.
enum class Column { File, Number, Participant, Finishes, Result, Share, Note };

std::string_view Heading(Column column);
Align Alignment(Column column);
// A sheet's column width, in characters; a finish's column is each as wide.
double SheetWidth(Column column);

// The text outputs' columns (the table, the CSV): the finishes in one cell, their counts
// with a space between.
inline constexpr std::array<Column, 5> TextColumns = {
    Column::Number, Column::Participant, Column::Finishes, Column::Result, Column::Note};
// A sheet's columns (the workbook, a window's table): the finishes last, a column each, so
// that every count is a number of its own however many there are.
inline constexpr std::array<Column, 6> SheetColumns = {Column::Number, Column::Participant,
                                                       Column::Result, Column::Share,
                                                       Column::Note,   Column::Finishes};
// The class window's table: a sheet's columns, the finishes in one cell as in the text
// outputs, before the note, the longest.
inline constexpr std::array<Column, 6> WindowColumns = {Column::Number,   Column::Participant,
                                                        Column::Result,   Column::Share,
                                                        Column::Finishes, Column::Note};

// The share of right answers of a result, 0 to 1, the one reckoning of it.
std::optional<double> ShareOf(std::optional<int> result);

// The heading over a sheet's finish column, counted from 0: "Результат завершения 1".
std::string FinishHeading(std::size_t index);

// As many characters as a spreadsheet's cell holds, the most a reading keeps of a record.
inline constexpr std::size_t LongestCell = LongestKept;

// How the bytes of the log are shown: a terminal and a sheet show a control byte as its
// picture; the CSV keeps it, for the spreadsheet that reads the file to take as it will.
enum class Controls { Kept, AsPictures };

// The widths in characters of a record's cells in the text outputs, in TextColumns' order.
using TextWidths = std::array<std::size_t, TextColumns.size()>;

// The one maker of a record's cells, each made where it goes: a reading that needs the widths
// alone makes no text, and a line takes each cell's text straight from the record's bytes,
// for reports of millions of rows; MakeCells keeps them in Cells.
class RecordCells {
public:
    explicit RecordCells(Controls controls) : controls_(controls) {}

    // Decides how the record's name is shown. The record is read again by Widths and
    // AppendText, so it must stay.
    void Take(const LogRecord& record);
    void Take(const LogRecord& record, Controls controls) {
        controls_ = controls;
        Take(record);
    }
    // The cells' widths (a control byte and its picture are one character each).
    TextWidths Widths() const;
    // The text of the record's cell; nothing for the file's.
    void AppendText(std::string& out, Column column) const;

private:
    Controls controls_;
    const LogRecord* record_ = nullptr;
    bool utf8_ = false;
    std::string note_; // keeps its room from record to record
};

// One row of an output: a record's, or a note's on bytes outside the records. The strings
// keep their room from row to row, so that a report of millions of rows allocates nothing
// per row.
struct Cells {
    std::size_t number = 0; // 0 on a note's row
    std::string participant;
    // The counts with a space between; for a record whose digits do not read as finishes,
    // the bytes after its last space as they stand.
    std::string finishes;
    bool counted = false;    // the finishes read as counts, which are then in counts
    std::vector<int> counts; // the finishes as numbers
    std::optional<int> result;
    std::string note;
    RecordCells made{Controls::Kept}; // the record's cells' maker, its room kept

    // The share of right answers, 0 to 1.
    std::optional<double> Share() const { return ShareOf(result); }
    // The column's text; the finishes as in the text outputs; nothing for the file's.
    void AppendText(std::string& out, Column column) const;
    // The same without a copy: a view of the cell's own text, or of the number made in
    // scratch.
    std::string_view Text(Column column, std::string& scratch) const;
};

// The record's cells, made by RecordCells. A name that the log holds in UTF-8 rather than in
// its own code page (written by another program) is shown decoded as UTF-8, with a note that
// says so.
void MakeCells(const LogRecord& record, Controls controls, Cells& cells);
// A note's row: its bytes in the participant's column, its sentence in the note's.
void MakeCells(const LogNote& note, Controls controls, Cells& cells);

// The note on a name written in UTF-8.
inline constexpr std::string_view NotWindows1251 = "записано не в кодировке Windows-1251";

// A number's digits.
void AppendNumber(std::string& out, std::size_t n);
