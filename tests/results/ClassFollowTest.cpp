// The class's model kept up with a log that is written while it is followed: after every
// change the followed model holds what a reading of the whole file gives, reads only what is
// new, and reads again from the start only where bytes already read changed.
#include "log/ResultLog.h"
#include "results/ClassExport.h"
#include "results/ClassModel.h"
#include "results/ClassOrder.h"
#include "results/LogFollower.h"
#include "results/RecordText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each row as "participant|finishes|note".
std::vector<std::string> Rows(const ClassModel& model) {
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < model.Rows(); ++row) {
        const LogRecord record = model.RecordAt(row);
        std::string finishes;
        for (int count : record.Finishes)
            finishes += (finishes.empty() ? "" : " ") + std::to_string(count);
        rows.push_back(record.Participant + "|" + finishes + "|" + RecordNote(record));
    }
    return rows;
}

// The reference each followed state is checked against: a fresh model fed the file's whole bytes
// in one Read, with End after it, as every reading in these tests does.
std::vector<std::string> RowsOfWholeFile(const std::string& path) {
    ClassModel model;
    ResultLogReader reader(model);
    reader.Read(ReadBytes(path));
    reader.End();
    return Rows(model);
}

// Opened in append mode on each call, so the bytes go after whatever the file holds. The temporary
// stream is closed at the end of the statement, so the bytes are on disk before the next Look.
void Append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// One change made to the log while it is followed, and the rows the followed model must show once
// it has looked again.
struct Step {
    const char* what;
    std::function<void(const std::string& log)> change;
    std::vector<std::string> rows;
    bool readAgain = false; // bytes already read changed: the log is read from its start
};

// Two runs under one pupil's names: either may hold the other's finishes.
const std::string Same =
    "есть другой участник с теми же фамилией и именем: чьи результаты чьи, по журналу не понять";

// Every kind of change a log goes through while it is followed; `other` is a file the steps
// may make and move over the log.
std::vector<Step> LogChanges(std::string other) {
    // The steps run in this order and each works on the file the previous one left. "her second
    // finish" appends "10" with no line break, so it only lands on Petrova's record because the
    // step before ended with it; moving or dropping a step changes what later rows mean.
    return {
        {"a registration",
         [](auto& p) { OpenHeader(p, "Ivanov", "Ivan"); },
         {"Ivanov Ivan||тест не закончен"}},
        {"a finish", [](auto& p) { AppendScore(p, 7); }, {"Ivanov Ivan|7|"}},
        {"a second finish", [](auto& p) { AppendScore(p, 8); }, {"Ivanov Ivan|7 8|"}},
        {"two more register",
         [](auto& p) {
             // Two registrations in one change: a single Look has to pick up both.
             OpenHeader(p, "Petrova", "Olga");
             OpenHeader(p, "Sidorov", "Oleg");
         },
         {"Ivanov Ivan|7 8|", "Petrova Olga||тест не закончен", "Sidorov Oleg||тест не закончен"}},
        {"a finish after the others' records: the head repeated joins its registration",
         [](auto& p) { Append(p, "\r\nPetrova Olga 9"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9|", "Sidorov Oleg||тест не закончен"}},
        {"her second finish, on her repeated record",
         [](auto& p) { Append(p, "10"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|", "Sidorov Oleg||тест не закончен"}},
        // Her run would have added its finish to her own record: this is another run.
        {"the same head again right after her own record",
         [](auto& p) { Append(p, "\r\nPetrova Olga 10"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same}},
        {"another program's bytes end in 0E",
         [](auto& p) { Append(p, "\r\nX Y 5\x0e tail"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same, "X Y|5|"}},
        {"a registration cuts the log at its 0E",
         [](auto& p) { OpenHeader(p, "Kim", "Ann"); },
         {"Ivanov Ivan|7 8|", "Petrova Olga|9 10|" + Same, "Sidorov Oleg||тест не закончен",
          "Petrova Olga|10|" + Same, "X Y|5|", "Kim Ann||тест не закончен"},
         true},
        {"the file replaced by another",
         [other](auto& p) {
             // The other file is written whole and renamed over the log, so the path names a
             // different file in one step. The follower cannot take it as bytes added, and the
             // step expects a reading from the start.
             WriteBytes(other, "\r\nNovak Eva 3");
             std::filesystem::rename(other, p);
         },
         {"Novak Eva|3|"},
         true},
        {"the file cut short in place",
         [](auto& p) { std::filesystem::resize_file(p, 0); },
         {},
         true},
        {"written again after the cut",
         [](auto& p) { OpenHeader(p, "Lee", "Bo"); },
         {"Lee Bo||тест не закончен"}},
        {"the file removed", [](auto& p) { std::filesystem::remove(p); }, {}, true},
        {"made again",
         [](auto& p) { OpenHeader(p, "Ivanov", "Ivan"); },
         {"Ivanov Ivan||тест не закончен"},
         true},
    };
}

// Each place of the order as "number|row as Rows gives it".
std::vector<std::string> Places(const ClassOrder& order, const ClassModel& model) {
    // Rows are built once and indexed by model row, so a place and the row it names are looked up
    // through the same table.
    const std::vector<std::string> rows = Rows(model);
    std::vector<std::string> places;
    for (std::size_t place = 0; place < order.Size(); ++place) {
        const std::size_t row = order.At(place).row;
        // The row's number is part of what a place shows, so a place whose number changed counts
        // as changed even when its texts did not.
        places.push_back(std::to_string(model.Number(row)) + "|" + rows[row]);
    }
    return places;
}

class ClassFollowTest : public DriveTest {};

TEST_F(ClassFollowTest, RowsFollowTheLogThroughEveryKindOfChange) {
    // The follower starts before the file exists. The first Look must still report a change, along
    // with a problem saying the log is not there yet.
    const std::string log = drive.Log();
    const std::vector<Step> steps = LogChanges(drive.Root() + "/other.log");

    ClassModel model;
    LogFollower follower(log, model);
    EXPECT_TRUE(follower.Look());
    EXPECT_NE(follower.Problem().find("журнала ещё нет"), std::string::npos) << follower.Problem();
    std::size_t readings = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The file's size before the change, or 0 when it is absent. The check at the end of the
        // loop compares the bytes one Look read with how much the file grew.
        const auto before = std::filesystem::exists(log) ? std::filesystem::file_size(log) : 0;
        const std::uint64_t readBefore = follower.BytesRead();
        step.change(log);
        EXPECT_TRUE(follower.Look());
        // Look returns whether the model changed, so a repeat with no new bytes must return false.
        EXPECT_FALSE(follower.Look()) << "a second look with nothing new changes nothing";
        EXPECT_EQ(Rows(model), step.rows);
        const bool there = std::filesystem::exists(log);
        if (there) {
            // Only a file that exists can be read whole; after the removal step the expected rows
            // are empty and there is nothing to compare with.
            EXPECT_EQ(Rows(model), RowsOfWholeFile(log));
        }
        if (step.readAgain) {
            // When the file is gone there is nothing to read, so only a present file must raise
            // the count of readings.
            EXPECT_TRUE(!there || follower.Readings() > readings) << "not read again";
        } else if (readings > 0) {
            EXPECT_EQ(follower.Readings(), readings) << "read again with only bytes added";
            // These steps only grow the file, so the unsigned difference cannot wrap. For example,
            // a finish that adds n bytes must raise BytesRead by exactly n.
            EXPECT_EQ(follower.BytesRead() - readBefore, std::filesystem::file_size(log) - before)
                << "only the new bytes are read";
        }
        readings = follower.Readings();
        // A problem is reported exactly when the file is missing, and cleared as soon as it is
        // there again.
        EXPECT_EQ(follower.Problem().empty(), there) << follower.Problem();
    }
}

// The table draws again only the places an update names: every other place holds the row and
// the texts it held, in every order and through every kind of change.
TEST_F(ClassFollowTest, AnUpdateNamesEveryPlaceThatChanged) {
    struct Shown {
        ClassColumn column;
        Direction direction;
        std::string filter;
    };
    const std::string log = drive.Log();
    for (const Shown& shown : std::vector<Shown>{
             {ClassColumn::Number, Direction::Ascending, ""},
             {ClassColumn::Number, Direction::Descending, ""},
             {ClassColumn::Participant, Direction::Ascending, ""},
             {ClassColumn::Result, Direction::Descending, ""},
             {ClassColumn::Finishes, Direction::Ascending, "ol"}, // Petrova Olga, Sidorov Oleg
         }) {
        // The trace label is column times 10 plus direction, which stays distinct for each case
        // while a direction's value is below 10.
        SCOPED_TRACE(static_cast<int>(shown.column) * 10 + static_cast<int>(shown.direction));
        // Each shown order starts from no log, as the first step of LogChanges expects.
        std::filesystem::remove(log);
        ClassModel model;
        LogFollower follower(log, model);
        follower.Look();
        ClassOrder order({&model});
        order.SortBy(shown.column, shown.direction);
        order.Filter(shown.filter);
        for (const Step& step : LogChanges(drive.Root() + "/other.log")) {
            SCOPED_TRACE(step.what);
            const std::vector<std::string> before = Places(order, model);
            step.change(log);
            follower.Look();
            // Update's result must be present after every step, even when the filter hides the row
            // that changed. Its first and end bound the places the table draws again.
            const auto changed = order.Update();
            ASSERT_TRUE(changed);
            const std::vector<std::string> after = Places(order, model);
            // The loop runs to the longer list. A place that exists only before or only after the
            // change must fall inside the reported range, or the size assertions stop the test.
            for (std::size_t place = 0; place < std::max(before.size(), after.size()); ++place) {
                if (place >= changed->first && place < changed->end)
                    continue;
                ASSERT_LT(place, before.size());
                ASSERT_LT(place, after.size());
                EXPECT_EQ(before[place], after[place]) << "place " << place;
            }
        }
    }
}

TEST_F(ClassFollowTest, ProblemsAreShownAndTheLogIsReadOnceItIsThere) {
    ClassModel model;
    // A folder at the log's path must give a problem, not a crash or an empty table.
    std::filesystem::create_directory(drive.Log());
    LogFollower follower(drive.Log(), model);
    follower.Look();
    EXPECT_NE(follower.Problem().find("это папка"), std::string::npos) << follower.Problem();
    std::filesystem::remove(drive.Log());
    WriteBytes(drive.Log(), "\r\nIvanov Ivan 5");
    // The file now exists but has no permissions, so the same follower must report it cannot reach
    // it.
    std::filesystem::permissions(drive.Log(), std::filesystem::perms::none);
    follower.Look();
#ifndef _WIN32
    // Windows' read-only attribute still lets the file be read.
    if (geteuid() != 0) {
        EXPECT_NE(follower.Problem().find("нет доступа"), std::string::npos) << follower.Problem();
    }
#endif
    // Once read permission is back, the same follower's next Look must clear the problem and read
    // the file, with no new follower.
    std::filesystem::permissions(drive.Log(), std::filesystem::perms::owner_read);
    follower.Look();
    EXPECT_EQ(follower.Problem(), "");
    EXPECT_EQ(Rows(model), std::vector<std::string>{"Ivanov Ivan|5|"});
}

TEST(ClassTotalsTest, AverageAndMedianOfTheResults) {
    struct Case {
        std::vector<int> results;
        double average, median;
    };
    for (const Case& c : std::vector<Case>{
             {{7}, 7, 7}, {{2, 9}, 5.5, 5.5}, {{10, 0, 5}, 5, 5}, {{1, 1, 8, 10}, 5, 4.5}}) {
        ClassTotals totals;
        for (int result : c.results) {
            ++totals.participants;
            ++totals.finished;
            // Spread counts finishers by result value, indexed directly. For {1, 1, 8, 10}, the
            // average is 20 / 4 = 5 and the median is the mean of the middle pair, 1 and 8, which
            // is 4.5.
            ++totals.spread[static_cast<std::size_t>(result)];
        }
        // The extra participant raises participants but not finished. NotFinished is 1, and the
        // average and median still come from the finishers only.
        ++totals.participants; // one who did not finish counts in neither
        EXPECT_EQ(totals.Average(), c.average);
        EXPECT_EQ(totals.Median(), c.median);
        EXPECT_EQ(totals.NotFinished(), 1u);
    }
    // Totals with nobody in them give a result that tests false for both the average and the
    // median.
    EXPECT_FALSE(ClassTotals{}.Average());
    EXPECT_FALSE(ClassTotals{}.Median());
}

// A log for the order's cases: names in Windows-1251.
std::string Names() {
    return "\r\n\xC1\xE5\xEB\xEE\xE2 \xC8\xE2\xE0\xED 7"    // Белов Иван 7
           "\r\n\xB8\xE6\xE8\xEA\xEE\xE2 \xCF\xB8\xF2\xF0 " // ёжиков Пётр (unfinished)
           "\r\n\xC0\xED\xF2\xEE\xED\xEE\xE2 \xC8\xE2\xE0\xED 39" // Антонов Иван 3 9
           "\r\n\xC5\xE2\xE0 \xC0\xED\xED\xE0 10";                // Ева Анна 10
}

TEST(ClassOrderTest, SortsByEachColumnAndFiltersByName) {
    ClassModel model;
    ResultLogReader reader(model);
    reader.Read(Names());
    reader.End();
    ClassOrder order({&model});
    // The shown order as 1-based model row numbers, one digit per place; the cases use at most
    // five rows.
    const auto numbers = [&] {
        std::string shown;
        for (std::size_t place = 0; place < order.Size(); ++place)
            shown += std::to_string(order.At(place).row + 1);
        return shown;
    };
    struct Case {
        ClassColumn column;
        Direction direction;
        const char* numbers;
    };
    for (const Case& c : std::vector<Case>{
             {ClassColumn::Number, Direction::Ascending, "1234"},
             {ClassColumn::Number, Direction::Descending, "4321"},
             {ClassColumn::Participant, Direction::Ascending, "3142"}, // А Б Е ё
             {ClassColumn::Result, Direction::Descending, "4312"},
             {ClassColumn::Finishes, Direction::Ascending, "2143"},
         }) {
        order.SortBy(c.column, c.direction);
        EXPECT_EQ(numbers(), c.numbers) << static_cast<int>(c.column);
    }
    order.SortBy(ClassColumn::Participant, Direction::Ascending);
    order.Filter(std::string("\xC8\xC2\xC0\xCD")); // ИВАН finds Иван
    EXPECT_EQ(numbers(), "31");
    // A filter of nullopt shows no row at all, while an empty string on the next call shows every
    // row.
    order.Filter(std::nullopt);
    EXPECT_EQ(numbers(), "");
    order.Filter(std::string());
    EXPECT_EQ(numbers(), "3142");

    // A row that changes moves to its place; a new one comes in at its place.
    order.SortBy(ClassColumn::Result, Direction::Descending);
    // Records read after BeginTail form a tail. Here one joins an existing row (row 2 gains a
    // finish) and one adds row 5, until Settle takes the tail back.
    model.BeginTail();
    ResultLogReader more(model);
    more.Read("\r\n\xB8\xE6\xE8\xEA\xEE\xE2 \xCF\xB8\xF2\xF0 8\r\nZed A 9");
    more.End();
    EXPECT_TRUE(order.Update());
    EXPECT_EQ(numbers(), "43521"); // Ева 10, Антонов 9, Zed 9, ёжиков 8, Белов 7
    // Settle drops the tail, so row 2 loses its finish and row 5 goes, and the next Update must
    // restore the order as it was before the tail.
    model.Settle();
    EXPECT_TRUE(order.Update());
    EXPECT_EQ(numbers(), "4312");
    // With nothing changed since the last Update, it reports nothing.
    EXPECT_FALSE(order.Update());
}

TEST_F(ClassFollowTest, SavedAsCsvOrWorkbookOnlyWhenEveryLogIsRead) {
    WriteBytes(drive.Log(), "\r\nIvanov Ivan 78");
    const std::string csv = drive.Root() + "/class.csv", xlsx = drive.Root() + "/class.xlsx";
    EXPECT_EQ(SaveLogs({drive.Log()}, csv, SavedAs::Csv), "");
    // The record "78" is saved as finishes "7 8" with 8 in the next column, each line ending in
    // CRLF.
    EXPECT_NE(ReadBytes(csv).find("1,Ivanov Ivan,7 8,8,\r\n"), std::string::npos) << ReadBytes(csv);
    EXPECT_EQ(SaveLogs({drive.Log()}, xlsx, SavedAs::Workbook), "");
    // An xlsx workbook is a ZIP archive, which starts with "PK".
    EXPECT_EQ(ReadBytes(xlsx).substr(0, 2), "PK");

    // A log that cannot be read leaves the CSV that was there as it was, and nothing beside it.
    const std::string missing = drive.Root() + "/missing.log";
    // The second log does not exist. The returned message must name it, and the saved CSV must
    // still be the earlier one.
    const std::string failure = SaveLogs({drive.Log(), missing}, csv, SavedAs::Csv);
    EXPECT_NE(failure.find("missing.log"), std::string::npos) << failure;
    EXPECT_NE(ReadBytes(csv).find("Ivanov Ivan"), std::string::npos);
    // No ".part" file beside the CSV is left behind after the failure.
    EXPECT_FALSE(std::filesystem::exists(csv + ".part"));
}

TEST_F(ClassFollowTest, AWriterIsNeverRefusedWhileTheLogIsFollowed) {
    ClassModel model;
    LogFollower follower(drive.Log(), model);
    // Each pupil is a registration and then a score, with a Look after each write, so the follower
    // reads the file between every pair of writes.
    for (int pupil = 0; pupil < 40; ++pupil) {
        EXPECT_EQ(Outcome([&] { OpenHeader(drive.Log(), "P" + std::to_string(pupil), "A"); }),
                  "ok");
        follower.Look();
        // pupil % 11 gives scores from 0 to 10.
        EXPECT_EQ(Outcome([&] { AppendScore(drive.Log(), pupil % 11); }), "ok");
        follower.Look();
    }
    EXPECT_EQ(model.Rows(), 40u);
    // Every one of the 40 pupils is counted as finished, so none of the writes made while
    // following was lost.
    EXPECT_EQ(model.Totals().finished, 40u);
}

} // namespace
