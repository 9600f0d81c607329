// The class window's logs saved as a workbook or CSV.
#include "results/ClassExport.h"
#include "tests/support/ClassSteps.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST_F(ClassFollowTest, SavedAsCsvOrWorkbookOnlyWhenEveryLogIsRead) {
    WriteBytes(drive.Log(), "\r\nIvanov Ivan 78");
    const std::string csv = drive.Root() + "/class.csv", xlsx = drive.Root() + "/class.xlsx";
    EXPECT_EQ(SaveLogs({drive.Log()}, csv, SavedAs::Csv), "");
    EXPECT_NE(ReadBytes(csv).find("1,Ivanov Ivan,7 8,8,\r\n"), std::string::npos) << ReadBytes(csv);
    EXPECT_EQ(SaveLogs({drive.Log()}, xlsx, SavedAs::Workbook), "");
    EXPECT_EQ(ReadBytes(xlsx).substr(0, 2), "PK");

    // A log that cannot be read leaves the CSV that was there as it was, and nothing beside it.
    const std::string missing = drive.Root() + "/missing.log";
    const std::string failure = SaveLogs({drive.Log(), missing}, csv, SavedAs::Csv);
    EXPECT_NE(failure.find("missing.log"), std::string::npos) << failure;
    EXPECT_NE(ReadBytes(csv).find("Ivanov Ivan"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(csv + ".part"));
}

} // namespace
