#pragma once

#include "platform/ReadOnlyFile.h"

#include <cstring>
#include <string>

// Everything from where the file stands to its end, or the system's reason.
inline std::string ReadToEnd(ReadOnlyFile& file) {
    std::string bytes;
    char piece[4096];
    while (const std::size_t got = file.Read(piece, sizeof piece))
        bytes.append(piece, got);
    return file.Error() != 0 ? std::string(std::strerror(file.Error())) : bytes;
}
