// A lesson of thirty through the lab's writer, every pupil a process of the pupil's account,
// on a lab that `ulmarika-lab setup` made on the disk: read back by the teacher's command,
// every pupil once with their own counts.
#include "tests/support/Lesson.h"
#include "tests/lab/LabAccounts.h"
#include "tests/support/Child.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(LabLesson, OnTheDiskEveryPupilIsShownOnceWithTheirOwnCounts) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "makes accounts: run as root";
    LabAccounts accounts;
    ASSERT_EQ(accounts.Failure(), "");
    TempDrive drive;
    ::chmod(drive.Root().c_str(), 0755);
    const std::string folder = drive.Root() + "/class";
    ASSERT_EQ(accounts.Setup(folder), "");
    LessonPlan plan;
    plan.machines = {accounts.PupilHome()};
    plan.seed = LessonSeed();
    plan.inPupil = [&](int) {
        ::setenv("ULMARIKA_WRITER", accounts.Writer().c_str(), 1);
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            ::_exit(4);
    };
    EXPECT_EQ(TeachAndRead(plan, ULMARIKA_RESULTS_COMMAND, folder + "/result.log"), "");
}

} // namespace
