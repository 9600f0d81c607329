#pragma once

#include "platform/ReadOnlyFile.h"

#include <cstdint>
#include <string>

// What a path names at this moment, looked at without opening it for reading: enough to tell
// that a file grew, was cut short, or was replaced by another one under the same name. Looking
// takes no lock and never stands in a writer's way.
struct FileStamp {
    int error = 0; // errno of the look (ENOENT where nothing is there); 0 when it is there
    FileKind kind = FileKind::Regular;
    std::uint64_t size = 0;
    // Which file it is: the same two numbers only while it is the same file.
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::int64_t modified = 0; // the last write's time, in the system's own units

    bool SameFile(const FileStamp& other) const {
        return volume == other.volume && index == other.index;
    }
};

FileStamp StampOf(const std::string& path);
