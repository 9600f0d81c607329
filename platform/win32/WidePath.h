#pragma once

#include <string>

// A path as Windows' wide calls take it. The program's narrow paths are in the process's
// ANSI code page, as main's arguments are.
std::wstring WidePath(const std::string& path);
