#pragma once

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
} // namespace IoCode

// On POSIX systems, the code for a failed system call's errno (Windows reports these codes
// itself). ENOENT is always "file not found" here; whether a folder on the way is missing
// instead depends on the path (see TextFile).
int IoCodeFromErrno(int err);
