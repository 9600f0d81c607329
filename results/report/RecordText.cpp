/*
 * Turns a record's reading and a note's kind into the Russian sentences the outputs show, with
 * counts in their plural forms through CountOf. A record read whole gets "тест не закончен" when
 * it has no finishes, then any doubts on how its repeats were joined; every other reading gets one
 * fixed reason.
 */
#include "results/RecordText.h"

#include "results/Plural.h"

namespace {

// Where only the first bytes were kept: how many of them are shown.
std::string FirstShown(std::size_t length, std::size_t kept) {
    // Empty when every byte was kept, so nothing follows the count.
    return length > kept ? ", показаны первые " + CountOf(kept, ByteNoun) : std::string();
}

// Where the join of a pupil's records rests on a guess, as the reader marked it.
void AppendJoinDoubt(std::string& out, const LogRecord& record) {
    // The doubts follow whatever out already holds, the caller's text included, with "; " between.
    const auto separate = [&out] {
        if (!out.empty())
            out += "; ";
    };
    // NewRunFrom names the finish, as the reader counted it, from which a new run may start; 0
    // means there is no such doubt.
    if (record.NewRunFrom > 0) {
        separate();
        out += "возможно, с завершения " + std::to_string(record.NewRunFrom) +
               " — новое прохождение теста";
    }
    if (record.SameNames) {
        separate();
        out += "есть другой участник с теми же фамилией и именем: чьи результаты чьи, по "
               "журналу не понять";
    }
}

} // namespace

void AppendRecordNote(std::string& out, const LogRecord& record) {
    switch (record.How) {
    case LogRecord::Reading::Whole:
        if (record.Finishes.empty())
            out += "тест не закончен";
        AppendJoinDoubt(out, record);
        return;
    case LogRecord::Reading::NoSeparator:
        out += "запись оборвана: нет пробела после имени";
        return;
    case LogRecord::Reading::TailNotDigits:
        out += "после имени не цифры";
        return;
    case LogRecord::Reading::DigitsDoNotSplit:
        out += "цифры не делятся на результаты от 0 до 10";
        return;
    case LogRecord::Reading::TooLong:
        // Participant holds only the kept first bytes: a 300-byte record kept to 256 reads "запись
        // длиной 300 байт, показаны первые 256 байт".
        out += "запись длиной " + CountOf(record.Length, ByteNoun) +
               FirstShown(record.Length, record.Participant.size());
        return;
    }
}

std::string RecordNote(const LogRecord& record) {
    std::string note;
    AppendRecordNote(note, record);
    return note;
}

std::string NoteText(const LogNote& note) {
    const std::string shown = FirstShown(note.Length, note.Bytes.size());
    switch (note.What) {
    case LogNote::Kind::EmptyFile:
        return "файл пуст";
    case LogNote::Kind::BytesBeforeFirstRecord:
        return "до первой записи " + CountOf(note.Length, ByteNoun) + shown;
    case LogNote::Kind::CutAtMarker:
        return "байт 0E на смещении " + std::to_string(note.Offset) +
               ": следующая запись программы отрежет отсюда " + CountOf(note.Length, ByteNoun) +
               shown;
    case LogNote::Kind::BeingWritten:
        return "во время чтения в файл писала программа: показано всё, что она успела записать";
    }
    // Reached only for a value outside the enum.
    return {};
}
