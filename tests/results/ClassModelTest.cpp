// The class window's figures are the teacher's command's summary of the same log: the same
// participants, finishes, unread records and spread, also while a tail comes and goes.
#include "results/ClassModel.h"
#include "results/LogStream.h"
#include "results/Summary.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The summary as the command's outputs make it.
class Summed : public LogSink {
public:
    void Record(const LogRecord& record) override { summary.Add(record); }
    void Note(const LogNote&) override {}
    Summary summary;
};

Summary CommandSummary(const std::string& path) {
    ReadOnlyFile file(path);
    Summed summed;
    EXPECT_TRUE(StreamLog(file, summed).ok);
    return summed.summary;
}

void Read(ClassModel& model, const std::string& bytes) {
    ResultLogReader reader(model);
    reader.Read(bytes);
    reader.End();
}

class ClassModelTotals : public DriveTest {};

TEST_F(ClassModelTotals, AreTheCommandsSummary) {
    // Finished, finished later on a repeated head, digits that are no counts, not finished.
    const std::string settled = "\r\nA A 7\r\nB B \r\nC C 5x\r\nD D 78\r\nB B 9";
    WriteBytes(drive.Log(), settled);
    ClassModel model;
    Read(model, settled);
    const Summary command = CommandSummary(drive.Log());
    EXPECT_EQ(command.participants, 4u);
    EXPECT_EQ(command.finished, 3u);
    EXPECT_EQ(command.unread, 1u);
    EXPECT_EQ(model.Totals(), command);

    // A tail that joins a row and adds others, then is taken back.
    model.BeginTail();
    Read(model, "\r\nD D 9\r\nE E \r\nF F 1?");
    WriteBytes(drive.Log(), settled + "\r\nD D 9\r\nE E \r\nF F 1?");
    EXPECT_EQ(model.Totals(), CommandSummary(drive.Log()));
    model.Settle();
    EXPECT_EQ(model.Totals(), command);
}

} // namespace
