#pragma once

#include <optional>
#include <string>
#include <vector>

// The teacher's command line, parsed by CLI11; its --help is made from the same options.

enum class Format { Table, Csv, Workbook };

enum Exit { Success = 0, SomeFileFailed = 1, Usage = 2 };

struct Arguments {
    Format format = Format::Table;
    std::string workbook;
    std::vector<std::string> files;
};

struct Parsed {
    std::optional<Arguments> arguments; // none: the command ends with exit
    int exit = Success;
    std::string out;   // for the standard output: the help, the version
    std::string error; // for the standard error, one line without the program's name
};

inline constexpr const char* Program = "ulmarika-results";

Parsed ParseArguments(int argc, const char* const* argv);
