// A lesson of thirty through the lab's writer on a GlusterFS share mounted as two lab
// machines (scripts/lab-share), `ulmarika-lab setup` run on each machine's mount, the pupils
// processes of the pupil's account at either machine: read back on a third machine, every
// pupil once with their own counts.
#include "tests/lab/LabAccounts.h"
#include "tests/support/Child.h"
#include "tests/support/Lesson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Share = ULMARIKA_LAB_SHARE;

std::string Machine(char name) {
    return Share + "/machine-" + name;
}

bool Mounted(const std::string& dir) {
    std::ifstream mounts("/proc/mounts");
    std::string device, point, type, rest;
    while (mounts >> device >> point >> type && std::getline(mounts, rest))
        if (point == dir && type == "fuse.glusterfs")
            return true;
    return false;
}

TEST(LabLessonOnTheShare, EveryPupilIsShownOnceWithTheirOwnCounts) {
    if (!Mounted(Machine('a')) || !Mounted(Machine('b')) || !Mounted(Machine('d')))
        GTEST_SKIP() << "no lab share at " << Share << " (ctest starts it: scripts/lab-share)";
    if (::geteuid() != 0)
        GTEST_SKIP() << "makes accounts: run as root";
    LabAccounts accounts;
    ASSERT_EQ(accounts.Failure(), "");
    const std::string folder = "lab-class-" + std::to_string(::getpid());
    // The same folder of the share, set up from each machine as its administrator does.
    ASSERT_EQ(accounts.Setup(Machine('a') + "/" + folder, 0, LabAccounts::Rights::WriterOnly), "");
    ASSERT_EQ(accounts.Setup(Machine('b') + "/" + folder, 1, LabAccounts::Rights::WriterOnly), "");
    LessonPlan plan;
    plan.machines = {accounts.PupilHome(), accounts.PupilHome()};
    plan.seed = LessonSeed();
    plan.inPupil = [&](int pupil) {
        ::setenv("ULMARIKA_WRITER", accounts.Writer(pupil % 2).c_str(), 1);
        if (!BecomeUser(accounts.PupilUid(), accounts.PupilGid()))
            ::_exit(4);
    };
    EXPECT_EQ(
        TeachAndRead(plan, ULMARIKA_RESULTS_COMMAND, Machine('d') + "/" + folder + "/result.log"),
        "");
    std::error_code ignored;
    fs::remove_all(Machine('a') + "/" + folder, ignored);
}

} // namespace
