// The class's model kept up with a log that is written while it is followed: after every
// change the followed model holds what a reading of the whole file gives, reads only what is
// new, and reads again from the start only where bytes already read changed.
#include "results/LogFollower.h"
#include "log/ResultLog.h"
#include "results/ClassModel.h"
#include "tests/support/ClassSteps.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each step from LogChanges changes the log, and then one Look must report a change and a second
// must not. The rows must equal both the step's expected rows and a fresh reading of the whole
// file. Steps marked readAgain must raise Readings unless the log is gone. Any other step after
// the first reading must keep Readings unchanged and read exactly as many bytes as the file grew.
TEST_F(ClassFollowTest, RowsFollowTheLogThroughEveryKindOfChange) {
    const std::string log = drive.Log();
    const std::vector<Step> steps = LogChanges(drive.Root() + "/other.log");

    ClassModel model;
    LogFollower follower(log, model);
    // The log does not exist yet, but Look still reports a change, because Problem now names the
    // missing log.
    EXPECT_TRUE(follower.Look());
    EXPECT_NE(follower.Problem().find("журнала ещё нет"), std::string::npos) << follower.Problem();
    std::size_t readings = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Size before the change, taken as 0 when there is no file, so that the growth can be set
        // against the bytes the follower read.
        const auto before = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
        const std::uint64_t readBefore = follower.BytesRead();
        step.change(log);
        EXPECT_TRUE(follower.Look());
        EXPECT_FALSE(follower.Look()) << "a second look with nothing new changes nothing";
        EXPECT_EQ(Rows(model), step.rows);
        const bool there = std::filesystem::exists(log);
        if (there) {
            EXPECT_EQ(Rows(model), RowsOfWholeFile(log));
        }
        if (step.readAgain) {
            EXPECT_TRUE(!there || follower.Readings() > readings) << "not read again";
        } else if (readings > 0) {
            EXPECT_EQ(follower.Readings(), readings) << "read again with only bytes added";
            EXPECT_EQ(follower.BytesRead() - readBefore, std::filesystem::file_size(log) - before)
                << "only the new bytes are read";
        }
        readings = follower.Readings();
        // Problem is empty exactly when the log file exists after the step.
        EXPECT_EQ(follower.Problem().empty(), there) << follower.Problem();
    }
}

// A folder at the log's path, then a file with no permission bits, then a readable file: each
// state is set up before one Look, in that order.
TEST_F(ClassFollowTest, ProblemsAreShownAndTheLogIsReadOnceItIsThere) {
    ClassModel model;
    std::filesystem::create_directory(drive.Log());
    LogFollower follower(drive.Log(), model);
    follower.Look();
    EXPECT_NE(follower.Problem().find("это папка"), std::string::npos) << follower.Problem();
    std::filesystem::remove(drive.Log());
    WriteBytes(drive.Log(), "\r\nIvanov Ivan 5");
    std::filesystem::permissions(drive.Log(), std::filesystem::perms::none);
    follower.Look();
#ifndef _WIN32
    // Windows' read-only attribute still lets the file be read.
    if (geteuid() != 0) {
        EXPECT_NE(follower.Problem().find("нет доступа"), std::string::npos) << follower.Problem();
    }
#endif
    // Reading permission alone is enough for the follower to read the rows.
    std::filesystem::permissions(drive.Log(), std::filesystem::perms::owner_read);
    follower.Look();
    EXPECT_EQ(follower.Problem(), "");
    EXPECT_EQ(Rows(model), std::vector<std::string>{"Ivanov Ivan|5|"});
}

// Forty pupils, each a header and a score with a Look after every write, and every write must come
// back "ok". Using pupil % 11 keeps each score within 0 to 10, so every pupil counts as finished.
TEST_F(ClassFollowTest, AWriterIsNeverRefusedWhileTheLogIsFollowed) {
    ClassModel model;
    LogFollower follower(drive.Log(), model);
    for (int pupil = 0; pupil < 40; ++pupil) {
        EXPECT_EQ(Outcome([&] { OpenHeader(drive.Log(), "P" + std::to_string(pupil), "A"); }),
                  "ok");
        follower.Look();
        EXPECT_EQ(Outcome([&] { AppendScore(drive.Log(), pupil % 11); }), "ok");
        follower.Look();
    }
    EXPECT_EQ(model.Rows(), 40u);
    EXPECT_EQ(model.Totals().finished, 40u);
}

} // namespace
