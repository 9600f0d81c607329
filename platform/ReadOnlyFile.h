#pragma once

#include <string>

// A whole file read without writing, locking or changing it, so a writer that holds its lock
// never stands in the way. Error is the errno of the failed call, 0 on success.
struct FileContents {
    std::string Bytes;
    int Error = 0;
    // Another process held a write lock on the file while it was read: a writer was at work,
    // and the bytes are what its finished writes had left by then.
    bool HeldByWriter = false;
};

FileContents ReadWholeFile(const std::string& path);
