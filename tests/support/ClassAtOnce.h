#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole class on one log: one process per pupil, spread over the lab's machines (each a
// folder that stands for that machine's drive C), all registering at one instant and then all
// finishing at one instant, through the program's own log operations. Used by the tests and
// by the benchmark, so both measure the same thing.
struct ClassPlan {
    std::vector<std::string> machines; // drive C of each machine; pupil p sits at p % size
    int pupils = 30;
    int rounds = 1; // each round: everyone registers, then everyone finishes
    // A phase whose pupils have not all answered by then is cut short and reported.
    std::chrono::seconds phaseLimit{60};
};

enum class Phase { Register, Finish };

struct PupilStep {
    int pupil = 0;
    int round = 0;
    Phase phase = Phase::Register;
    int code = 0;      // 0: done; else the raised error's code
    double doneMs = 0; // from the phase's start to the end of this step
};

struct ClassRun {
    std::vector<PupilStep> steps;
    std::string failure; // a process that died or did not answer in time
    int Refused() const; // steps that raised an error
    int Done() const;
    // The slowest done step of that phase, from the phase's start: the time until the last
    // record is on the disk.
    double LastDoneMs(int round, Phase phase) const;
};

// What each pupil writes, unique to pupil and round so every piece in the log tells whose it
// is: the head "\r\nP<pupil>r<round> M<machine> " and a ten-digit count.
std::string PupilHead(const ClassPlan& plan, int pupil, int round);
std::int32_t PupilCount(int pupil, int round);

ClassRun RunClassAtOnce(const ClassPlan& plan);

// Checks a log after a run: the bytes it held before, then exactly the pieces of the steps
// that were done, each whole and once, every pupil's in its order, and every count on its own
// pupil's record (after that pupil's head, written again where the record was no longer
// last). Returns what is wrong, or an empty text.
std::string CheckClassLog(const std::string& log, const std::string& before, const ClassPlan& plan,
                          const ClassRun& run);

// Of the counts in a log of a class (nothing before it), how many lie on their own pupil's
// record and how many on another's.
struct CountsLanded {
    int own = 0;
    int other = 0;
};
CountsLanded WhereCountsLanded(std::string_view log);
