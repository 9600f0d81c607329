#include "log/ResultLogReader.h"

#include "platform/TextFile.h"

#include <algorithm>

namespace {

constexpr std::string_view LineBreak = "\r\n";

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

LogRecord ReadRecord(int number, std::size_t offset, std::string_view text) {
    LogRecord record;
    record.Number = number;
    record.Offset = offset;
    const std::size_t space = text.rfind(' ');
    if (space == std::string_view::npos) {
        record.Participant = text;
        record.How = LogRecord::Reading::NoSeparator;
        return record;
    }
    record.Participant = text.substr(0, space);
    record.Tail = text.substr(space + 1);
    if (!AllDigits(record.Tail)) {
        record.How = LogRecord::Reading::TailNotDigits;
    } else if (auto finishes = SplitFinishes(record.Tail)) {
        record.Finishes = std::move(*finishes);
    } else {
        record.How = LogRecord::Reading::DigitsDoNotSplit;
    }
    return record;
}

// Where the next write of the program will cut the file, if it will.
std::size_t MarkerOffset(std::string_view bytes) {
    constexpr std::size_t window = TextFile::TailWindow;
    const std::size_t start = bytes.size() > window ? bytes.size() - window : 0;
    return bytes.find(TextFile::TailMarker, start);
}

} // namespace

std::optional<int> LogRecord::Result() const {
    if (How != Reading::Whole || Finishes.empty())
        return std::nullopt;
    return Finishes.back();
}

std::optional<std::vector<int>> SplitFinishes(std::string_view digits) {
    std::vector<int> counts;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int count = digits[i] - '0';
        if (count == 1 && i + 1 < digits.size() && digits[i + 1] == '0') {
            count = HighestCount;
            ++i;
        }
        if (!counts.empty() && count < counts.back())
            return std::nullopt;
        counts.push_back(count);
    }
    return counts;
}

LogContents ReadResultLog(std::string_view bytes) {
    LogContents contents;
    if (bytes.empty()) {
        contents.Notes.push_back({LogNote::Kind::EmptyFile, 0, {}});
        return contents;
    }
    std::string_view records = bytes;
    const std::size_t marker = MarkerOffset(bytes);
    if (marker != std::string_view::npos)
        records = bytes.substr(0, marker);

    std::size_t at = records.find(LineBreak);
    if (at != 0) {
        const std::size_t end = std::min(at, records.size());
        if (end > 0)
            contents.Notes.push_back(
                {LogNote::Kind::BytesBeforeFirstRecord, 0, std::string(records.substr(0, end))});
    }
    int number = 0;
    while (at != std::string_view::npos) {
        const std::size_t start = at + LineBreak.size();
        const std::size_t next = records.find(LineBreak, start);
        const std::size_t end = next == std::string_view::npos ? records.size() : next;
        contents.Records.push_back(ReadRecord(++number, at, records.substr(start, end - start)));
        at = next;
    }
    if (marker != std::string_view::npos)
        contents.Notes.push_back(
            {LogNote::Kind::CutAtMarker, marker, std::string(bytes.substr(marker))});
    return contents;
}
