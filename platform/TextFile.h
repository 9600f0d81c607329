#pragma once

#include "platform/GuardedOpen.h"
#include "platform/TextTail.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A text file the way the log's run-time library handles one: bound to a path, opened by
// Rewrite or Append, written through a 128-byte buffer, closed. A step does not throw; it
// records the code of its failure, and Check() raises EInOutError for the last one.
//
// Every open takes an exclusive lock on the whole file, shared with readers only, and keeps it
// until the close: another writer's open waits for it up to a second (SharingWait.h), then
// fails with code 32. Opens go through OpenGuarded, so a
// file in a folder that others can write is safe to share (see GuardedOpen.h).
//
// The steps are written once, here and in TextFile.cpp, over the system's calls in
// SystemFile.h.
class TextFile {
public:
    // One block: as long as the end that Append looks through (TextTail.h).
    static constexpr std::size_t BufferSize = TextTail::Window;

    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Binds to a path, discarding whatever the file held (handle, buffer, failure).
    void Assign(std::string path);

    // Creates the file if there is none and opens it for writing. An existing file is kept
    // as it is, never emptied.
    void Rewrite();

    // Opens an existing file for writing at its end. A byte 0E among its last 128 bytes
    // marks the end instead: the file is cut at the first one (TextTail.h). Where the end
    // cannot be told (the file's bytes read back other than its size says), the open fails
    // with IoCode::ReadFault and nothing is written.
    void Append();

    void WriteText(std::string_view text);
    void WriteInteger(std::int32_t value);
    void WriteLineBreak();

    // Writes what the buffer holds, flushes what this open changed to the disk (fdatasync),
    // then closes the file.
    void Close();

    // Raises EInOutError when a step since the last check failed; the file is closed first,
    // so a failure never leaves it open (and locked) for the rest of the run.
    void Check();

    // What the last Append found at the file's end, after its cut: which file it is, where
    // writing goes on, and the bytes just before that point. A writer tells from it whether the
    // file still ends where its own last write left it.
    struct FileEnd {
        bool Seen = false; // false: no ordinary file was looked at (none opened, or a device)
        // Which file: device and inode, or volume serial number and file index.
        std::uint64_t Volume = 0;
        std::uint64_t Index = 0;
        std::uint64_t Size = 0;
        // The last bytes before Size, as many as the look read (TextTail::Window, or the whole
        // file).
        std::array<char, TextTail::Window> Last{};
        std::size_t LastSize = 0;

        std::string_view Tail() const noexcept { return {Last.data(), LastSize}; }
    };
    const FileEnd& EndFound() const noexcept { return end_; }

    bool IsOpen() const noexcept { return fd_ >= 0; }
    // Bytes waiting in the buffer.
    std::size_t Buffered() const noexcept { return used_; }

private:
    // Closes what an earlier open left, then opens the bound path; -1 when that failed.
    int OpenLocked(int flags, Creation creation);
    void CutAtMarker();
    // Records what CutAtMarker found: the file, and the bytes that end at size.
    void EndAt(std::uint64_t volume, std::uint64_t index, std::uint64_t size,
               std::string_view last) noexcept;
    bool Flush();
    void TakeBack(std::size_t written);
    void Release();
    void Fail(int code) noexcept { error_ = code; }
    // Records a system step's failure; true when it succeeded.
    bool Succeeded(int code) noexcept {
        if (code != 0)
            Fail(code);
        return code == 0;
    }

    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    // Whether this open wrote or cut the file, so the close has something to flush.
    bool changed_ = false;
    std::size_t used_ = 0;
    std::array<char, BufferSize> buffer_{};
    FileEnd end_;
};

// True when an entry of that name exists and is not a folder. Looks at the name alone and
// cannot fail: an entry it cannot look at counts as none.
bool FileExists(const std::string& path);
