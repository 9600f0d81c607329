#pragma once

#include <string>
#include <vector>

// Runs the lab's writer program (the quiz's log goes through it where a lab is set up) and
// takes its one line of answer. The program is $ULMARIKA_WRITER where that is set, else the
// installed one; on Windows there is none.
struct WriterRun {
    enum class State { NotInstalled, Answered, Failed } state = State::NotInstalled;
    std::string answer; // Answered: its standard output
    int code = 0;       // Failed: why it could not be run or gave no answer
};

WriterRun RunWriter(const std::vector<std::string>& args);
