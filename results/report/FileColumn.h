#pragma once

#include <string_view>

// Given several logs, a report names each row's file in a column of its own.
enum class FileColumn { Without, With };

inline constexpr std::string_view FileHeading = "Файл";
// A sheet's file column width, in characters.
inline constexpr double FileSheetWidth = 24;
