#include "log/OwnRecord.h"

#include <algorithm>
#include <utility>

void OwnRecord::Registering(std::string_view surname, std::string_view firstName) {
    std::string head = "\r\n";
    head.append(surname).append(" ").append(firstName).append(" ");
    // A registration tried again under the same names leaves the record as it was, if it
    // fails before writing; under other names the earlier record is no longer this run's.
    if (head != head_)
        after_ = {};
    head_ = std::move(head);
}

std::string_view OwnRecord::HeadBefore(const TextFile::FileEnd& found) const {
    // The same file, its end where this run left it, and the same last bytes there: the
    // size alone would not tell a log that another copy wrote and then cut back.
    if (!after_.Seen || !found.Seen || found.Volume != after_.Volume ||
        found.Index != after_.Index || found.Size != after_.Size)
        return head_;
    // Both end at the same point; either may hold fewer of the bytes before it (a cut leaves
    // fewer than a full look), so the bytes both hold are compared.
    const std::size_t both = std::min(found.LastSize, after_.LastSize);
    const bool endsWithOwn =
        found.Tail().substr(found.LastSize - both) == after_.Tail().substr(after_.LastSize - both);
    return endsWithOwn ? std::string_view() : std::string_view(head_);
}

void OwnRecord::Wrote(const TextFile::FileEnd& found, std::string_view bytes) {
    after_ = found;
    if (!found.Seen)
        return;
    after_.Size = found.Size + bytes.size();
    // The last bytes after the write: the end of what was there, then what this run wrote.
    const std::size_t fromWritten = std::min(bytes.size(), after_.Last.size());
    const std::size_t fromBefore = std::min(found.LastSize, after_.Last.size() - fromWritten);
    std::copy_n(found.Last.data() + found.LastSize - fromBefore, fromBefore, after_.Last.data());
    std::copy_n(bytes.end() - fromWritten, fromWritten, after_.Last.data() + fromBefore);
    after_.LastSize = fromBefore + fromWritten;
}

void OwnRecord::Forget() {
    head_.clear();
    after_ = {};
}
