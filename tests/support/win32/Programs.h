#pragma once

#include <string>
#include <vector>

// Programs of the tests' own folder (the test program's), started as a user starts them.

struct ProgramOutcome {
    std::string out;
    std::string err;
    int exit = -1;
};

// Runs the program with these arguments in folder and waits for it (30 s at most).
ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder);
