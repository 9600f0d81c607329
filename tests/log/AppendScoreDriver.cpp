// Registers once, then finishes the given number of times: a fixed amount of work around the
// repeated AppendScore calls, so that counting two runs tells what one call costs.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ITERATIONS (drive C from $ULMARIKA_DRIVE_C)\n", argv[0]);
        return 2;
    }
    const int iterations = std::atoi(argv[1]);
    const std::string path(ResultLogPath);
    try {
        OpenHeader(path, "Petrov", "Ivan");
        for (int i = 0; i < iterations; ++i)
            AppendScore(path, i % 11);
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
