#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A lesson on one log, as a lab's class has it: every pupil a process of its own at one of
// the lab's machines (each a folder that stands for that machine's drive C), registering and
// later finishing, some of them twice, all through the program's own log operations. The
// steps come one at a time in an order drawn from a seed, so that a failing lesson replays.
struct LessonPlan {
    std::vector<std::string> machines; // pupil p sits at p % size
    int pupils = 30;
    int twice = 10; // pupils who finish a second time
    // Everyone registers before anyone finishes, as when a class starts together; else the
    // registrations spread among the finishes.
    enum class Order { RegisterFirst, Spread } order = Order::RegisterFirst;
    std::uint32_t seed = 1;
    std::chrono::seconds stepLimit{30};
    // Run in each pupil's process before its first step (its account, its lab's writer).
    std::function<void(int pupil)> inPupil;
};

struct LessonStep {
    int pupil = 0;
    int finish = 0; // 0: the registration; else which finish
    int count = 0;  // of a finish
};

struct Lesson {
    std::vector<LessonStep> steps; // in the order they were made
    std::string failure;           // a step that failed, or a process that did not answer
};

// $ULMARIKA_LESSON_SEED where it is set, to replay a lesson; else a fresh one.
std::uint32_t LessonSeed();

// The pupil's names as the log holds them: "Pupil<p>" and "M<machine>".
std::string PupilName(const LessonPlan& plan, int pupil);

// The order of the steps and the counts, from the seed alone.
std::vector<LessonStep> LessonSteps(const LessonPlan& plan);

Lesson RunLesson(const LessonPlan& plan);

// What the teacher's CSV shows of the class: each pupil with the finishes and the result they
// had. Right: the pupil is there once with the last count; wrong: another count, or more than
// one row; no count: no result at all.
struct LessonFigures {
    int right = 0;
    int wrong = 0;
    int noCount = 0;
    int rows = 0;
    std::string firstWrong; // the first pupil that is not right, and what the CSV shows
};
LessonFigures CheckLessonCsv(const std::string& csv, const LessonPlan& plan,
                             const std::vector<LessonStep>& steps);

// The command's CSV of a log: its standard output, or empty with the failure in why.
std::string ResultsCsv(const std::string& command, const std::string& log, std::string& why);

// A lesson run, then read back with the command from the log where the teacher reads it; the
// figures are printed with the seed that replays it. Returns what is wrong (a step that
// failed, a pupil not shown once with their own counts, with the seed), or an empty text.
std::string TeachAndRead(const LessonPlan& plan, const std::string& command,
                         const std::string& teachersLog);

const char* OrderName(LessonPlan::Order order);
