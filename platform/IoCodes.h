#pragma once

#include <cerrno>

// Failure codes as a Windows system reports them, so the log's errors read the same on every
// platform. Only the first four have messages of their own; the rest read "I/O error N".
namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32;
inline constexpr int FileNotOpen = 103;
inline constexpr int DiskFull = 112;
inline constexpr int FilenameTooLong = 206;

// errno values without a Windows counterpart keep their number, offset the way Winsock
// offsets BSD errno values, so they never collide with a code that has a message.
inline constexpr int UnmappedErrnoBase = 10000;

// A read that gave other than the file's measured size promised: the system's own code for a
// failed read (ERROR_READ_FAULT; EIO's code on POSIX, as IoCodeFromErrno gives it).
#ifdef _WIN32
inline constexpr int ReadFault = 30;
#else
inline constexpr int ReadFault = UnmappedErrnoBase + EIO;
#endif
} // namespace IoCode

// On POSIX systems, the code for a failed system call's errno (Windows reports these codes
// itself). ENOENT is always "file not found" here; whether a folder on the way is missing
// instead depends on the path (see TextFile).
int IoCodeFromErrno(int err);
