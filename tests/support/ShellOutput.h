#pragma once

#include <cstdio>
#include <string>

// What a shell command prints on its standard output (its errors too, where it says 2>&1).
inline std::string ShellOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            out += line;
        ::pclose(pipe);
    }
    return out;
}
