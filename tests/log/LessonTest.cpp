// A lesson on one log on the disk, read back by the teacher's command: every pupil once, with
// their own counts.
#include "tests/support/Lesson.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

class LessonOnTheDisk : public ::testing::TestWithParam<LessonPlan::Order> {};

TEST_P(LessonOnTheDisk, EveryPupilIsShownOnceWithTheirOwnCounts) {
    TempDrive drive;
    LessonPlan plan;
    plan.machines = {drive.Root()};
    plan.order = GetParam();
    plan.seed = LessonSeed();
    const std::string replay = "ULMARIKA_LESSON_SEED=" + std::to_string(plan.seed);
    const Lesson lesson = RunLesson(plan);
    ASSERT_EQ(lesson.failure, "") << replay;
    std::string why;
    const std::string csv = ResultsCsv(ULMARIKA_RESULTS_COMMAND, drive.Log(), why);
    ASSERT_EQ(why, "");
    const LessonFigures figures = CheckLessonCsv(csv, plan, lesson.steps);
    std::cout << replay << ": " << plan.pupils << " pupils, right " << figures.right << " / wrong "
              << figures.wrong << " / no count " << figures.noCount << ", " << figures.rows
              << " rows\n";
    EXPECT_EQ(figures.right, plan.pupils) << figures.firstWrong << "; " << replay;
    EXPECT_EQ(figures.rows, plan.pupils) << replay;
}

INSTANTIATE_TEST_SUITE_P(Orders, LessonOnTheDisk,
                         ::testing::Values(LessonPlan::Order::RegisterFirst,
                                           LessonPlan::Order::Spread),
                         [](const auto& info) {
                             return info.param == LessonPlan::Order::RegisterFirst ? "RegisterFirst"
                                                                                   : "Spread";
                         });

} // namespace
