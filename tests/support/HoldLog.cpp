// hold_log PATH [MILLISECONDS]: opens the file for appending through the program's own file
// layer, as another copy of the program does while it writes the log, says "holding" on its
// output once it has the file, and keeps it open until its input ends, or for that many
// milliseconds. PATH is a drive path ("c:\result.log") or a path of this system. A failed open
// says why on the error output and ends with 1. The tests' one holder of the log, on every
// system (LockHolder.h starts it).
#include "platform/EInOutError.h"
#include "platform/TextFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: hold_log PATH [MILLISECONDS]\n", stderr);
        return 2;
    }
    TextFile file;
    file.Assign(argv[1]);
    file.Append();
    try {
        file.Check();
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "hold_log: %s\n", e.what());
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    if (argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    } else {
        while (std::getchar() != EOF) {
        }
    }
    file.Close();
    return 0;
}
