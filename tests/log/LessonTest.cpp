// A lesson on one log on the disk, read back by the teacher's command: every pupil once, with
// their own counts.
#include "tests/support/Lesson.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

namespace {

class LessonOnTheDisk : public ::testing::TestWithParam<LessonPlan::Order> {};

TEST_P(LessonOnTheDisk, EveryPupilIsShownOnceWithTheirOwnCounts) {
    TempDrive drive;
    LessonPlan plan;
    plan.machines = {drive.Root()};
    plan.order = GetParam();
    plan.seed = LessonSeed();
    EXPECT_EQ(TeachAndRead(plan, ULMARIKA_RESULTS_COMMAND, drive.Log()), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, LessonOnTheDisk,
                         ::testing::Values(LessonPlan::Order::RegisterFirst,
                                           LessonPlan::Order::Spread),
                         [](const auto& info) { return std::string(OrderName(info.param)); });

} // namespace
