// Registers once, then repeats one operation the given number of times: a fixed amount of
// work around the repeated calls, so that counting two runs tells what one call costs.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    const std::string_view operation = argc == 3 ? argv[1] : "";
    if (operation != "finish" && operation != "register") {
        std::fprintf(stderr,
                     "usage: %s finish|register ITERATIONS (drive C from $ULMARIKA_DRIVE_C)\n",
                     argv[0]);
        return 2;
    }
    const int iterations = std::atoi(argv[2]);
    const std::string path(ResultLogPath);
    try {
        OpenHeader(path, "Petrov", "Ivan");
        for (int i = 0; i < iterations; ++i) {
            if (operation == "finish")
                AppendScore(path, i % 11);
            else
                OpenHeader(path, "Petrov", "Ivan");
        }
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
