#pragma once

#include <string>

// The file system's own flags on a file (chattr): they refuse even root.
enum class InodeFlag { Immutable, AppendOnly };

// Sets or clears the flag; false where this file system or user cannot.
bool SetInodeFlag(const std::string& path, InodeFlag flag, bool on);
