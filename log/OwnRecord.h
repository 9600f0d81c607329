#pragma once

#include "platform/TextFile.h"

#include <string>
#include <string_view>

// This run's record in the log: its head, and how the log looked once this run's last write
// had gone through. Other copies of the program may write to the same log (a lab's shared
// folder), so a finish's digits belong right after this run's record only while the log
// still ends with it; otherwise the finish writes the head again before them.
class OwnRecord {
public:
    // A registration begins: until it has gone through, the log holds no whole record of it.
    void Registering(std::string_view surname, std::string_view firstName);

    // CR LF, surname, space, first name, space; empty before a registration.
    const std::string& Head() const noexcept { return head_; }

    // What a finish writes before its digits, given what the open found at the log's end:
    // nothing while the log still ends with this run's record, or when this run has no head
    // (nobody registered); else the head.
    std::string_view HeadBefore(const TextFile::FileEnd& found) const;

    // An open that found this end wrote these bytes there, and its close went through.
    void Wrote(const TextFile::FileEnd& found, std::string_view bytes);

    // As at the start of a run: no head, nothing written.
    void Forget();

private:
    std::string head_;
    // The log's end after this run's last write; not Seen until a write has gone through.
    TextFile::FileEnd after_;
};
