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

// Runs the program as RunProgram does, with its standard output and error on a console window
// that this process makes for itself (it needs a display), and gives the console's text as
// UTF-8: one line a row, without the spaces that fill the row. The window stays while this
// process runs.
std::string RunProgramOnConsole(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder);

// hold_log.exe with the log open through the program's own file layer, as another copy of the
// program holds it while it writes, until this is destroyed.
class HeldLog {
public:
    explicit HeldLog(const std::string& path);
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    bool Holding() const { return holding_; }

private:
    void* process_ = nullptr;
    void* input_ = nullptr;
    bool holding_ = false;
};
