// The class's rows in the order of a column, kept up with the model while the log is followed.
#include "results/ClassOrder.h"
#include "results/ClassModel.h"
#include "results/LogFollower.h"
#include "tests/support/ClassSteps.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each place of the order as "number|row as Rows gives it".
std::vector<std::string> Places(const ClassOrder& order, const ClassModel& model) {
    const std::vector<std::string> rows = Rows(model);
    std::vector<std::string> places;
    for (std::size_t place = 0; place < order.Size(); ++place) {
        const std::size_t row = order.At(place).row;
        places.push_back(std::to_string(model.Number(row)) + "|" + rows[row]);
    }
    return places;
}

// The table draws again only the places an update names: every other place holds the row and
// the texts it held, in every order and through every kind of change.
TEST_F(ClassFollowTest, AnUpdateNamesEveryPlaceThatChanged) {
    struct Shown {
        Column column;
        Direction direction;
        std::string filter;
    };
    const std::string log = drive.Log();
    for (const Shown& shown : std::vector<Shown>{
             {Column::Number, Direction::Ascending, ""},
             {Column::Number, Direction::Descending, ""},
             {Column::Participant, Direction::Ascending, ""},
             {Column::Result, Direction::Descending, ""},
             {Column::Finishes, Direction::Ascending, "ol"}, // Petrova Olga, Sidorov Oleg
         }) {
        SCOPED_TRACE(static_cast<int>(shown.column) * 10 + static_cast<int>(shown.direction));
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
            const auto changed = order.Update();
            ASSERT_TRUE(changed);
            const std::vector<std::string> after = Places(order, model);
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
    const auto numbers = [&] {
        std::string shown;
        for (std::size_t place = 0; place < order.Size(); ++place)
            shown += std::to_string(order.At(place).row + 1);
        return shown;
    };
    struct Case {
        Column column;
        Direction direction;
        const char* numbers;
    };
    for (const Case& c : std::vector<Case>{
             {Column::Number, Direction::Ascending, "1234"},
             {Column::Number, Direction::Descending, "4321"},
             {Column::Participant, Direction::Ascending, "3142"}, // А Б Е ё
             {Column::Result, Direction::Descending, "4312"},
             {Column::Finishes, Direction::Ascending, "2143"},
         }) {
        order.SortBy(c.column, c.direction);
        EXPECT_EQ(numbers(), c.numbers) << static_cast<int>(c.column);
    }
    order.SortBy(Column::Participant, Direction::Ascending);
    order.Filter(std::string("\xC8\xC2\xC0\xCD")); // ИВАН finds Иван
    EXPECT_EQ(numbers(), "31");
    order.Filter(std::nullopt);
    EXPECT_EQ(numbers(), "");
    order.Filter(std::string());
    EXPECT_EQ(numbers(), "3142");

    // A row that changes moves to its place; a new one comes in at its place.
    order.SortBy(Column::Result, Direction::Descending);
    model.BeginTail();
    ResultLogReader more(model);
    more.Read("\r\n\xB8\xE6\xE8\xEA\xEE\xE2 \xCF\xB8\xF2\xF0 8\r\nZed A 9");
    more.End();
    EXPECT_TRUE(order.Update());
    EXPECT_EQ(numbers(), "43521"); // Ева 10, Антонов 9, Zed 9, ёжиков 8, Белов 7
    model.Settle();
    EXPECT_TRUE(order.Update());
    EXPECT_EQ(numbers(), "4312");
    EXPECT_FALSE(order.Update());
}

} // namespace
