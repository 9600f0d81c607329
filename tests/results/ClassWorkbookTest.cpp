// The teacher's one click, without the window: the workbook made from this machine's log in
// a private folder and handed to xdg-open, or the words the window shows instead.
#include "results/ClassWorkbook.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder for temporary files whose name a shell would take for several words and a
// command, and a PATH that holds a stand-in for xdg-open, or none.
class ClassWorkbookTest : public DriveTest {
protected:
    const std::string tmp = drive.Root() + "/tmp dir; $(touch pwned) 'q'";
    const std::string bin = drive.Root() + "/bin";
    const std::string record = drive.Root() + "/xdg-open.argv";
    std::optional<ScopedVariable> tmpdir, path;

    void SetUp() override {
        fs::create_directories(tmp);
        fs::create_directories(bin);
        tmpdir.emplace("TMPDIR", tmp);
        // Nothing else on the way: only what the case puts in bin can be found.
        path.emplace("PATH", bin);
    }

    // xdg-open as a script that writes its arguments, one a line, and ends with this status.
    void FakeOpener(int status) {
        const std::string script = bin + "/xdg-open";
        WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + "'\nexit " +
                               std::to_string(status) + "\n");
        ::chmod(script.c_str(), 0755);
    }

    std::vector<fs::path> MadeInTmp() const {
        std::vector<fs::path> made;
        for (const auto& entry : fs::directory_iterator(tmp))
            made.push_back(entry.path());
        return made;
    }
};

TEST_F(ClassWorkbookTest, HandsTheWorkbookToXdgOpenAsItsOneArgument) {
    WriteBytes(drive.Log(), "\r\nA B 78");
    FakeOpener(0);
    const ClassWorkbook outcome = OpenClassWorkbook();
    EXPECT_TRUE(outcome.opened) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(ReadBytes(record), "1\n" + outcome.workbook + "\n");

    // In a folder of its own under $TMPDIR that only this user may enter.
    const fs::path workbook = outcome.workbook;
    EXPECT_EQ(workbook.filename(), ClassWorkbookName);
    EXPECT_EQ(MadeInTmp(), std::vector<fs::path>{workbook.parent_path()});
    EXPECT_EQ(workbook.parent_path().filename().string().rfind("ulmarika-results-", 0), 0u);
    struct stat folder {};
    ASSERT_EQ(::stat(workbook.parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(folder.st_uid, ::getuid());
    EXPECT_EQ(ReadBytes(outcome.workbook).rfind("PK\x03\x04", 0), 0u);
    // No shell read the path: the command in the folder's name never ran.
    EXPECT_FALSE(fs::exists(drive.Root() + "/pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

struct FailureCase {
    const char* name;
    std::optional<int> opener; // the stand-in's exit status; none: no xdg-open at all
    const char* message;       // before "\n\nТаблица сохранена здесь: PATH"
};

class NotOpened : public ClassWorkbookTest, public ::testing::WithParamInterface<FailureCase> {};

// The workbook is made all the same and the teacher is told where it is.
TEST_P(NotOpened, SaysWhyAndWhereTheWorkbookIs) {
    WriteBytes(drive.Log(), "\r\nA B 78");
    if (GetParam().opener)
        FakeOpener(*GetParam().opener);
    const ClassWorkbook outcome = OpenClassWorkbook();
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.message,
              std::string(GetParam().message) + "\n\nТаблица сохранена здесь: " + outcome.workbook);
    EXPECT_TRUE(fs::exists(outcome.workbook));
}

const FailureCase Failures[] = {
    {"NoXdgOpen", std::nullopt,
     "Таблица готова, но открыть её нечем: нет программы xdg-open (пакет xdg-utils)."},
    {"NothingForSpreadsheets", 3,
     "Таблица готова, но открыть её нечем: на этом компьютере нет программы для таблиц, "
     "например LibreOffice Calc."},
    {"OpenerFailed", 4,
     "Таблица готова, но открыть её нечем: на этом компьютере нет программы для таблиц, "
     "например LibreOffice Calc."},
};

INSTANTIATE_TEST_SUITE_P(Openers, NotOpened, ::testing::ValuesIn(Failures),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the log cannot be read nothing is made and nothing is started.
TEST_F(ClassWorkbookTest, WithoutALogMakesNothing) {
    FakeOpener(0);
    ClassWorkbook outcome = OpenClassWorkbook();
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.message, "Журнал результатов ещё не записан: " + drive.Log() +
                                   "\n\nНа этом компьютере ещё никто не проходил тест, или "
                                   "журнал лежит в другой папке (ULMARIKA_DRIVE_C).");
    ASSERT_EQ(::mkfifo(drive.Log().c_str(), 0600), 0);
    outcome = OpenClassWorkbook();
    EXPECT_EQ(outcome.message, "Журнал результатов не прочитан: " + drive.Log() +
                                   ": это канал (FIFO), а не файл журнала.");
    EXPECT_TRUE(MadeInTmp().empty());
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
