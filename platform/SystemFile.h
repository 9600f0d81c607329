#pragma once

#include "platform/GuardedOpen.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The steps a text file asks of its system, each one or two of the system's own calls;
// posix/SystemFile.cpp and win32/SystemFile.cpp make them, TextFile.cpp puts them together.
// A step returns 0, or the code of its failure as the log reports it (IoCodes.h), and keeps
// nothing between calls. A file is a descriptor: the system's own on POSIX, a C run-time
// descriptor over the Win32 handle on Windows.
namespace SystemFile {

// Opens the file at a host path through OpenGuarded and holds it locked against every other
// writer, readers still let in; a writer holding it already is waited for (RetryWhileShared).
// Once locked, what a network share's client keeps of the file is refreshed from its server, so
// the file's size and bytes are those the last writer left.
// flags: as for open(2), without O_CREAT.
OpenedFile OpenLocked(const std::string& hostPath, int flags, Creation creation);

// What an open file is: only a regular file has an end to look at, a size and an identity.
struct Extent {
    bool regular = false;
    std::uint64_t size = 0;
    // Which file it is: device and inode, or volume serial number and file index.
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};
int Measure(int fd, Extent& extent);

// Reads up to size bytes from offset on; got says how many came.
int ReadAt(int fd, std::uint64_t offset, char* into, std::size_t size, std::size_t& got);

// Cuts the file at length.
int Truncate(int fd, std::uint64_t length);

// Where the next write lands; a device or pipe has no such place and fails.
int Position(int fd, std::uint64_t& at);

// Makes every later write go to the file's end.
int WriteAtEnd(int fd);

// One write of up to size bytes; written says how many went (a short write is no failure).
int Write(int fd, const char* data, std::size_t size, std::size_t& written);

// Takes what was written to the disk. A device, which has no disk to flush to, succeeds.
int Sync(int fd);

// Closes the file; the descriptor is gone whatever the result.
int Close(int fd);

// True when an entry of that name exists and is not a folder; an entry it cannot look at
// counts as none.
bool IsFile(const std::string& hostPath);

} // namespace SystemFile
