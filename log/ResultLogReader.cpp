/*
 * Splits a log's bytes, fed in any pieces, into records at each CR LF, and hands each record to a
 * LogSink with its number, offset, length and how it was read. Read processes all but the last
 * TextTail::Window bytes and holds those back. End looks for a cut marker in the held bytes,
 * closes the final piece and reports the cut as a note.
 */
#include "log/ResultLogReader.h"

#include "platform/TextTail.h"

#include <algorithm>

namespace {

constexpr std::string_view LineBreak = "\r\n";

bool AllDigits(std::string_view text) {
    // An empty tail passes too, so a head with no digits reads as Whole with no finishes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Into counts, which keeps its storage from record to record.
bool SplitInto(std::string_view digits, std::vector<int>& counts) {
    counts.clear();
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int count = digits[i] - '0';
        // A 1 followed by a 0 is read as one count, HighestCount: "310" gives 3, then
        // HighestCount.
        if (count == 1 && i + 1 < digits.size() && digits[i + 1] == '0') {
            count = HighestCount;
            ++i;
        }
        // Counts never fall within a run, so "53" fails.
        if (!counts.empty() && count < counts.back())
            return false;
        counts.push_back(count);
    }
    return true;
}

// A head is surname, space, first name, space, and neither name is ever empty: a record with
// fewer than two spaces lost its end before the second.
void ReadText(LogRecord& record, std::string_view text) {
    const std::size_t space = text.rfind(' ');
    // With one space or none, "A B" reads as NoSeparator, with the whole text as its participant.
    if (space == std::string_view::npos || text.find(' ') == space) {
        record.Participant.assign(text);
        record.How = LogRecord::Reading::NoSeparator;
        return;
    }
    // "A B 357" gives the participant "A B" and the tail "357".
    record.Participant.assign(text.substr(0, space));
    record.Tail.assign(text.substr(space + 1));
    if (!AllDigits(record.Tail)) {
        record.How = LogRecord::Reading::TailNotDigits;
    } else if (!SplitInto(record.Tail, record.Finishes)) {
        // Cleared because SplitInto may have stopped partway through.
        record.Finishes.clear();
        record.How = LogRecord::Reading::DigitsDoNotSplit;
    }
}

class Collect : public LogSink {
public:
    explicit Collect(LogContents& contents) : contents_(contents) {}
    void Record(const LogRecord& record) override { contents_.Records.push_back(record); }
    void Note(const LogNote& note) override { contents_.Notes.push_back(note); }

private:
    LogContents& contents_;
};

} // namespace

std::optional<std::vector<int>> SplitFinishes(std::string_view digits) {
    std::vector<int> counts;
    if (!SplitInto(digits, counts))
        return std::nullopt;
    return counts;
}

ResultLogReader::ResultLogReader(LogSink& sink, std::size_t longestKept)
    : sink_(sink), longestKept_(longestKept) {}

void ResultLogReader::Read(std::string_view bytes) {
    held_.append(bytes);
    // read_ counts every byte fed in, so read_ minus held_.size() is the file offset of held_'s
    // first byte.
    read_ += bytes.size();
    // A byte before the last 128 of what has been read lies before the last 128 of the file
    // too, so the next write's cut cannot reach it.
    if (held_.size() > TextTail::Window)
        held_.erase(0, Take(held_.size() - TextTail::Window, false));
}

void ResultLogReader::End() {
    if (read_ == 0) {
        sink_.Note({LogNote::Kind::EmptyFile, 0, 0, {}});
        return;
    }
    // The held bytes are at least the file's last 128, or the whole file.
    const std::size_t base = read_ - held_.size();
    const std::size_t marker = TextTail::CutAt(held_);
    // Without a marker, everything held is taken as the file's end, where a trailing CR is no
    // longer held back.
    Take(marker == std::string::npos ? held_.size() : marker, true);
    // Closes the piece after the last line break, which no break ended.
    ClosePiece(kept_);
    if (marker != std::string::npos) {
        const std::string cut = held_.substr(marker);
        sink_.Note({LogNote::Kind::CutAtMarker, base + marker, cut.size(), cut});
    }
    held_.clear();
}

std::size_t ResultLogReader::Take(std::size_t count, bool atEnd) {
    const std::string_view bytes = std::string_view(held_).substr(0, count);
    const std::size_t base = read_ - held_.size();
    std::size_t at = 0;
    for (;;) {
        const std::size_t lineBreak = bytes.find(LineBreak, at);
        if (lineBreak == std::string_view::npos) {
            std::size_t end = bytes.size();
            // Before the end, a trailing CR is left held, since its LF may come with the next
            // bytes. The returned count is what was consumed.
            if (!atEnd && end > at && bytes[end - 1] == LineBreak[0])
                --end;
            Keep(bytes.substr(at, end - at));
            return end;
        }
        const std::string_view last = bytes.substr(at, lineBreak - at);
        // A piece wholly in these bytes is read where it lies, not copied first.
        if (pieceLength_ == 0 && last.size() <= longestKept_) {
            pieceLength_ = last.size();
            ClosePiece(last);
        } else {
            Keep(last);
            ClosePiece(kept_);
        }
        inRecord_ = true;
        // A record's offset is that of the CR LF before it, and its length is that of its text
        // without the break: "A B 3" after a break at 0 has offset 0 and length 5.
        pieceOffset_ = base + lineBreak;
        at = lineBreak + LineBreak.size();
    }
}

void ResultLogReader::Keep(std::string_view text) {
    pieceLength_ += text.size();
    // Only the first longestKept_ bytes are kept, while pieceLength_ still counts them all; that
    // difference is how ClosePiece spots a piece that is too long.
    if (kept_.size() < longestKept_)
        kept_.append(text.substr(0, longestKept_ - kept_.size()));
}

void ResultLogReader::ClosePiece(std::string_view kept) {
    if (!inRecord_) {
        // An empty stretch before the first break gives no note.
        if (pieceLength_ > 0)
            sink_.Note({LogNote::Kind::BytesBeforeFirstRecord, 0, pieceLength_, std::string(kept)});
    } else {
        record_.Number = ++number_;
        record_.Offset = pieceOffset_;
        record_.Length = pieceLength_;
        record_.Tail.clear();
        record_.Finishes.clear();
        record_.How = LogRecord::Reading::Whole;
        // A piece is longer than what was kept only when Keep cut it short; then the kept bytes
        // stand as the participant.
        if (pieceLength_ > kept.size()) {
            record_.Participant.assign(kept);
            record_.How = LogRecord::Reading::TooLong;
        } else {
            ReadText(record_, kept);
        }
        sink_.Record(record_);
    }
    kept_.clear();
    pieceLength_ = 0;
}

LogContents ReadResultLog(std::string_view bytes) {
    LogContents contents;
    Collect collect(contents);
    ResultLogReader reader(collect);
    reader.Read(bytes);
    reader.End();
    return contents;
}
