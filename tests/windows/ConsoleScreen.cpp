// console_screen.exe OUT PROGRAM [ARGUMENT...]: runs PROGRAM, which lies beside this one, in
// drive C's root with its output on a console window of its own, as the Start menu's entry
// for the class's table does; writes what the console then shows to OUT, as UTF-8; and keeps
// the window on the screen until its input ends.
#include "tests/support/FileBytes.h"
#include "tests/support/win32/Programs.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    WriteBytes(argv[1], RunProgramOnConsole(argv[2], {argv + 3, argv + argc}, "C:\\"));
    while (std::getchar() != EOF) {
    }
    return 0;
}
