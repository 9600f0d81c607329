#pragma once

#include <cstddef>
#include <string_view>

// Where the text of a text file ends, as Append finds it: the first byte 0E among the file's
// last 128 bytes marks the end, and Append cuts the file there before it writes. The writer
// (TextFile) and a reader of such a file (the log's reader) both go by this one rule.
namespace TextTail {

inline constexpr char Marker = 0x0E;
// How many bytes at the end Append looks through: one block of the writer's buffer.
inline constexpr std::size_t Window = 128;

// Where Append cuts a file that ends with these bytes, given at least its last Window bytes
// or the whole file: the offset in end of the first marker among its last Window bytes, or
// npos where there is none.
constexpr std::size_t CutAt(std::string_view end) {
    const std::size_t from = end.size() > Window ? end.size() - Window : 0;
    return end.find(Marker, from);
}

} // namespace TextTail
