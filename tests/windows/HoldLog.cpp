// hold_log.exe PATH: opens the file for appending through the program's own file layer, as a
// copy of the program does to write the log, says '1' (or '0' when the open failed) on its
// output, and keeps the file open until its input ends.
#include "platform/EInOutError.h"
#include "platform/TextFile.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    TextFile file;
    file.Assign(argv[1]);
    file.Append();
    try {
        file.Check();
    } catch (const EInOutError&) {
        std::fputs("0", stdout);
        return 1;
    }
    std::fputs("1", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    file.Close();
    return 0;
}
