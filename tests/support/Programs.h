#pragma once

#include <optional>
#include <string>
#include <vector>

// A program of the build started as a user starts it, on either system.

struct ProgramOutcome {
    std::string out;
    std::string err;
    int exit = -1;
};

struct ProgramStart {
    std::string folder;                 // where it starts
    std::optional<std::string> columns; // $COLUMNS for it; unset when none
    // Where its standard output goes instead of out, such as a device.
    std::string stdoutPath;
};

// Runs the program with these arguments and waits for it, a minute at the most. On Windows
// the program lies in the tests' own folder; elsewhere it is a path, and runs in the C locale
// so the system's reasons read the same everywhere.
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const ProgramStart& start);
