#include "results/LogFollower.h"

#include "results/LogStream.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t Piece = 256 * 1024;

// Why a log is not read, in Russian: the common failures in words of their own; a file of the
// wrong kind as the command says it.
std::string Reason(int error) {
    switch (error) {
    case ENOENT:
        return "журнала ещё нет: он появится, когда первый участник зарегистрируется";
    case EACCES:
    case EPERM:
        return "нет доступа к файлу";
    case EISDIR:
        return "это папка, а не файл журнала";
    default:
        return std::string("ошибка чтения (") + std::strerror(error) + ")";
    }
}

std::string Reason(const ReadOnlyFile& file) {
    return file.Error() != 0 ? Reason(file.Error()) : WhyNotOpen(file);
}

} // namespace

// The reader's records go to the model through here; a filter over the records goes between.
class LogFollower::Input : public LogSink {
public:
    explicit Input(LogSink& next) : next_(next) {}
    void Record(const LogRecord& record) override { next_.Record(record); }
    void Note(const LogNote& note) override {
        if (note.What == LogNote::Kind::CutAtMarker)
            cut = true;
        next_.Note(note);
    }
    bool cut = false;

private:
    LogSink& next_;
};

LogFollower::LogFollower(std::string path, ClassModel& model)
    : path_(std::move(path)), model_(model), input_(std::make_unique<Input>(model)) {}

LogFollower::~LogFollower() = default;

bool LogFollower::Fail(std::string problem) {
    const bool hadRows = model_.Rows() > 0 || !model_.Notes().empty();
    if (hadRows)
        model_.Clear();
    file_.reset();
    reader_.reset();
    read_ = 0;
    const bool changed = hadRows || problem != problem_;
    problem_ = std::move(problem);
    return changed;
}

bool LogFollower::Open() {
    auto file = std::make_unique<ReadOnlyFile>(path_);
    if (!file->IsOpen())
        return false;
    file_ = std::move(file);
    model_.Clear();
    reader_.emplace(*input_);
    read_ = 0;
    cutInTail_ = false;
    ++readings_;
    return true;
}

bool LogFollower::Look() {
    if (reader_) {
        const FileStamp now = StampOf(path_);
        const bool same = now.error == 0 && now.SameFile(stamp_);
        const bool grew = same && now.size > read_;
        // Bytes already read changed: the file was cut short, or written over in place, or a
        // write cut it at its 0E and went on from there.
        const bool rewritten =
            same && (now.size < read_ || (now.size == read_ && now.modified != stamp_.modified) ||
                     (grew && cutInTail_));
        if (same && !grew && !rewritten)
            return false;
        if (grew && !rewritten && Reopen())
            return ReadNew();
    }
    if (Open()) {
        ReadNew();
        return true;
    }
    const ReadOnlyFile failed(path_);
    return Fail("Журнал не прочитан: " + path_ + ": " + Reason(failed) + ".");
}

// The file is open only while it is read: Windows refuses to put another file in the place of
// one that somebody holds open. Opened again, it goes on where the last reading stopped, once
// its name is seen to still be that file.
bool LogFollower::Reopen() {
    auto file = std::make_unique<ReadOnlyFile>(path_);
    if (!file->IsOpen() || !file->SeekTo(read_) || !StampOf(path_).SameFile(stamp_))
        return false;
    file_ = std::move(file);
    return true;
}

bool LogFollower::ReadNew() {
    const auto buffer = std::make_unique<char[]>(Piece);
    const std::size_t before = read_;
    model_.Settle();
    for (;;) {
        const std::size_t got = file_->Read(buffer.get(), Piece);
        if (got == 0)
            break;
        reader_->Read({buffer.get(), got});
        read_ += got;
    }
    if (file_->Error() != 0) {
        const int error = file_->Error();
        return Fail("Журнал не прочитан: " + path_ + ": " + Reason(error) + ".");
    }
    // The last bytes as they stand now, from a copy of the reader: the reader itself waits
    // for what follows them.
    model_.BeginTail();
    input_->cut = false;
    ResultLogReader tail(*reader_);
    tail.End();
    cutInTail_ = input_->cut;
    if (file_->HeldByWriter())
        input_->Note({LogNote::Kind::BeingWritten, 0, 0, {}});
    // The stamp after the reading: a write since then is seen as growth at the next look, and
    // a file put in place meanwhile as another file.
    stamp_ = StampOf(path_);
    file_.reset();
    const bool changed = read_ != before || !problem_.empty();
    problem_.clear();
    return changed;
}
