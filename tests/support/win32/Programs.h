#pragma once

#include "tests/support/Programs.h"

#include <string>
#include <vector>

// Runs the program as RunProgram does, with its standard output and error on a console window
// that this process makes for itself (it needs a display), and gives the console's text as
// UTF-8: one line a row, without the spaces that fill the row. The window stays while this
// process runs.
std::string RunProgramOnConsole(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder);
