#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a path names. A log is a regular file; anything else is refused at the open, so that
// neither a pipe without a writer nor an endless device keeps a reader waiting or reading.
enum class FileKind { Regular, Folder, Fifo, Device, Other };

// A file read from its start to its end without writing, locking or changing it, so a writer
// that holds its lock never stands in the way.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why it is not open, or why a read failed: the errno of the failed call (EISDIR for a
    // folder), or 0 where the path names no file to read; Kind() then says what it names.
    int Error() const { return error_; }
    FileKind Kind() const { return kind_; }

    // Up to size bytes; 0 at the end of the file, and 0 with Error() set after a failure.
    std::size_t Read(char* into, std::size_t size);
    // To the byte at that offset from the start, for a reading that goes on where an earlier
    // one stopped.
    bool SeekTo(std::uint64_t offset);
    // Back to the first byte, for a second reading of the same file.
    bool Rewind() { return SeekTo(0); }
    // Whether another process holds a write lock on the file, as a writer at work does. Asking
    // takes no lock.
    bool HeldByWriter() const;

private:
    // Windows tells whether a writer holds a file only by another open of it, by its path.
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    FileKind kind_ = FileKind::Regular;
};
