#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turns a drive path such as "c:\result.log" into a path of this system. Without drive
// letters, drive X is the folder named by $ULMARIKA_DRIVE_X, and drive C falls back to the
// user's home folder; backslashes become folder separators. A path without a drive letter is
// already a host path. No value: the drive has no folder here.
std::optional<std::string> HostPath(std::string_view path);
