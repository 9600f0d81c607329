// Holds the result log open for appending, as a copy of the program does while it writes,
// until its standard input closes. Prints "holding" once the lock is taken.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main() {
    try {
        LogFile.Assign(std::string(ResultLogPath));
        LogFile.Append();
        LogFile.Check();
    } catch (const EInOutError& e) {
        std::fprintf(stderr, "log_lock_holder: %s\n", e.what());
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    LogFile.Close();
    return 0;
}
