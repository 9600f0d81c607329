#include "results/LogStream.h"

#include "log/HeadJoin.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Large enough that a read costs little per byte, small beside the memory a report may take.
constexpr std::size_t Piece = 256 * 1024;

// The reader gives a note on bytes before the first record ahead of it; every output lists the
// notes after the records.
class NotesLast : public LogSink {
public:
    explicit NotesLast(LogSink& sink) : sink_(sink) {}
    void Record(const LogRecord& record) override { sink_.Record(record); }
    void Note(const LogNote& note) override { notes_.push_back(note); }
    void Give() {
        for (const LogNote& note : notes_)
            sink_.Note(note);
    }

private:
    LogSink& sink_;
    std::vector<LogNote> notes_;
};

} // namespace

Streamed StreamLog(ReadOnlyFile& file, LogSink& sink, std::size_t limit) {
    Streamed streamed;
    NotesLast notes(sink);
    // A pupil on a log the class shares is shown once, with the finishes of the head's repeats.
    HeadJoin join(notes);
    ResultLogReader reader(join);
    const auto buffer = std::make_unique<char[]>(Piece);
    const bool heldAtStart = file.HeldByWriter();
    while (streamed.bytes < limit) {
        const std::size_t want = std::min(Piece, limit - streamed.bytes);
        const std::size_t got = file.Read(buffer.get(), want);
        if (got == 0) {
            if (file.Error() != 0)
                streamed.ok = false;
            break;
        }
        reader.Read({buffer.get(), got});
        streamed.bytes += got;
    }
    if (!streamed.ok)
        return streamed;
    reader.End();
    join.End();
    notes.Give();
    if (heldAtStart || file.HeldByWriter())
        sink.Note({LogNote::Kind::BeingWritten, 0, 0, {}});
    return streamed;
}

std::string WhyNotOpen(const ReadOnlyFile& file) {
    if (file.Error() != 0)
        return std::strerror(file.Error());
    switch (file.Kind()) {
    case FileKind::Fifo:
        return "это канал (FIFO), а не файл журнала";
    case FileKind::Device:
        return "это устройство, а не файл журнала";
    case FileKind::Regular:
    case FileKind::Folder:
    case FileKind::Other:
        break;
    }
    return "это не обычный файл";
}

std::vector<Unread> ReadLogs(const std::vector<std::string>& logs, const AddLog& add,
                             const TellUnread& tell) {
    std::vector<Unread> unread;
    for (std::size_t place = 0; place < logs.size(); ++place) {
        ReadOnlyFile log(logs[place]);
        std::string why;
        if (!log.IsOpen())
            why = WhyNotOpen(log);
        else if (!add(place, log).ok)
            why = std::strerror(log.Error());
        if (why.empty())
            continue;
        unread.push_back({logs[place], why});
        if (tell)
            tell(unread.back());
    }
    return unread;
}
