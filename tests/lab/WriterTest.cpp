// The lab's writer in this process: what it writes is the log's own format, a finish lands
// on the run's record only on the writer's word, and every refusal writes nothing.
#include "tests/lab/WriterFolder.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Writer : public ::testing::Test {
protected:
    // A skip here also stops the test body, though lab was already built before SetUp ran.
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the lab's folders must belong to root: run as root";
    }
    WriterFolder lab;
};

// A head writes "\r\nSurname Name " and a score appends its count; once Petrov's head follows
// Ivanov's record, Ivanov's 8 first writes his head again, and 10 then lands right after it as
// "810".
TEST_F(Writer, WritesTheLogsOwnBytesAndEachCountOnItsOwnRecord) {
    const std::string ivan = TokenOf(lab.Ask({"head", "Ivanov", "Ivan"}));
    ASSERT_FALSE(ivan.empty());
    const std::string ivan7 = TokenOf(lab.Ask({"score", "Ivanov", "Ivan", "7", ivan}));
    EXPECT_TRUE(FileHolds(lab.Log(), "\r\nIvanov Ivan 7"));
    const std::string petr = TokenOf(lab.Ask({"head", "Petrov", "Petr"}));
    // The log no longer ends with Ivanov's record: his head again, then the count.
    const std::string ivan8 = TokenOf(lab.Ask({"score", "Ivanov", "Ivan", "8", ivan7}));
    // ivan8 belongs to the record that now ends the log, so no head is written again.
    lab.Ask({"score", "Ivanov", "Ivan", "10", ivan8});
    lab.Ask({"score", "Petrov", "Petr", "2", petr});
    EXPECT_TRUE(FileHolds(lab.Log(),
                          "\r\nIvanov Ivan 7\r\nPetrov Petr \r\nIvanov Ivan 810\r\nPetrov Petr 2"));
}

// A token the writer did not give for this record never puts a count on it: each case
// writes the head again.
TEST_F(Writer, ATokenItDidNotGiveForThisRecordWritesTheHeadAgain) {
    const std::string petr = TokenOf(lab.Ask({"head", "Petrov", "Petr"}));
    ASSERT_FALSE(petr.empty());
    std::string forged = petr;
    // Flips the last character between '0' and '1', so the forged token differs from petr in one
    // place.
    forged.back() = forged.back() == '0' ? '1' : '0';
    const struct {
        const char* name;
        std::vector<std::string> request;
    } cases[] = {
        {"another pupil's token", {"score", "Sidorov", "Sidor", "10", petr}},
        {"a changed tag", {"score", "Petrov", "Petr", "3", forged}},
        {"no token", {"score", "Petrov", "Petr", "4"}},
        {"not a token", {"score", "Petrov", "Petr", "5", "1.2.3.4"}},
    };
    // Each case still answers with a token, and the log gains the head again with the count after
    // it, e.g. "\r\nSidorov Sidor 10"; for "no token" the count is request[3], "4".
    std::string expected = "\r\nPetrov Petr ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TokenOf(lab.Ask(c.request)).empty());
        expected += "\r\n" + c.request[1] + " " + c.request[2] + " " + c.request[3];
        EXPECT_TRUE(FileHolds(lab.Log(), expected));
    }
}

TEST_F(Writer, NoSettingIsNoLab) {
    fs::remove(lab.Setting());
    // Without a setting there is no lab: the answer is "nolab\n" and no log is made.
    EXPECT_EQ(lab.Ask({"head", "Ivanov", "Ivan"}), "nolab\n");
    EXPECT_FALSE(fs::exists(lab.Log()));
}

// Each refusal answers its code and leaves the log as it was (or absent).
struct Refusal {
    const char* name;
    // Null for cases that spoil only the request, leaving the lab as built.
    std::function<void(const WriterFolder&)> spoil;
    std::vector<std::string> request;
    const char* answer;
};

const std::vector<std::string> Head = {"head", "Ivanov", "Ivan"};

// Spoiled settings, folders and logs expect "error 5\n"; bad names, counts and steps expect "error
// 87\n".
const Refusal Refusals[] = {
    {"SettingWritableByOthers", [](const WriterFolder& l) { ::chmod(l.Setting().c_str(), 0666); },
     Head, "error 5\n"},
    {"SettingWritableByGroup", [](const WriterFolder& l) { ::chmod(l.Setting().c_str(), 0664); },
     Head, "error 5\n"},
    {"SettingsFolderWritableByOthers",
     [](const WriterFolder& l) { ::chmod(fs::path(l.Setting()).parent_path().c_str(), 0777); },
     Head, "error 5\n"},
    {"SettingNotRoots", [](const WriterFolder& l) { ::chown(l.Setting().c_str(), 65534, 0); }, Head,
     "error 5\n"},
    {"SettingALink",
     [](const WriterFolder& l) {
         // The same contents stay at the setting's path, but only through a symlink.
         fs::rename(l.Setting(), l.Setting() + ".real");
         fs::create_symlink(l.Setting() + ".real", l.Setting());
     },
     Head, "error 5\n"},
    {"SettingNamesNoFolder", [](const WriterFolder& l) { WriteBytes(l.Setting(), "folder=\n"); },
     Head, "error 5\n"},
    {"FolderWritableByOthers", [](const WriterFolder& l) { ::chmod(l.Folder().c_str(), 02777); },
     Head, "error 5\n"},
    {"FolderOfAnotherGroup",
     [](const WriterFolder& l) { ::chown(l.Folder().c_str(), 0, ::getegid() + 1); }, Head,
     "error 5\n"},
    {"FolderNotRoots",
     [](const WriterFolder& l) { ::chown(l.Folder().c_str(), 65534, ::getegid()); }, Head,
     "error 5\n"},
    {"LogALink",
     [](const WriterFolder& l) {
         WriteBytes(l.Folder() + "/other.log", "");
         // The relative target resolves inside the folder; other.log starts empty so the test can
         // see that it stays so.
         fs::create_symlink("other.log", l.Log());
     },
     Head, "error 5\n"},
    {"LogAFolder", [](const WriterFolder& l) { fs::create_directory(l.Log()); }, Head, "error 5\n"},
    {"LogAFifo", [](const WriterFolder& l) { ::mkfifo(l.Log().c_str(), 0660); }, Head, "error 5\n"},
    {"NameWithCr", nullptr, {"head", "Ivanov\r", "Ivan"}, "error 87\n"},
    {"NameWithLf", nullptr, {"head", "Ivanov", "Iv\nan"}, "error 87\n"},
    {"NameWithTheCutsMarker", nullptr, {"head", "Ivanov", "Ivan\x0e"}, "error 87\n"},
    {"NameWithTab", nullptr, {"head", "Iva\tnov", "Ivan"}, "error 87\n"},
    {"NameWithDel", nullptr, {"head", "Ivanov", "Ivan\x7f"}, "error 87\n"},
    {"NameWithByte98", nullptr, {"head", "Ivanov", "Ivan\x98"}, "error 87\n"},
    {"EmptyName", nullptr, {"head", "", "Ivan"}, "error 87\n"},
    {"CountAboveTen", nullptr, {"score", "Ivanov", "Ivan", "11"}, "error 87\n"},
    {"CountBelowZero", nullptr, {"score", "Ivanov", "Ivan", "-1"}, "error 87\n"},
    {"CountWithLeadingZero", nullptr, {"score", "Ivanov", "Ivan", "07"}, "error 87\n"},
    {"CountNotANumber", nullptr, {"score", "Ivanov", "Ivan", "7\r\nX Y 10"}, "error 87\n"},
    {"AnotherStep", nullptr, {"cut", "Ivanov", "Ivan"}, "error 87\n"},
};

// Inherits Writer's root check and its lab, with one Refusal as the parameter.
class WriterRefuses : public Writer, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WriterRefuses, AndWritesNothing) {
    const Refusal& refusal = GetParam();
    // A log with a record in it, unless the spoiling puts something else at its name.
    const bool spoilsTheLog = std::string(refusal.name).rfind("Log", 0) == 0;
    if (!spoilsTheLog)
        WriteBytes(lab.Log(), "\r\nSidorova Olga 9");
    if (refusal.spoil)
        refusal.spoil(lab);
    EXPECT_EQ(lab.Ask(refusal.request), refusal.answer);
    if (spoilsTheLog)
        EXPECT_TRUE(FileHolds(lab.Folder() + "/other.log", "") ||
                    !fs::exists(lab.Folder() + "/other.log"));
    else
        EXPECT_TRUE(FileHolds(lab.Log(), "\r\nSidorova Olga 9"));
    // After any refusal the folder must hold no writer.key file.
    EXPECT_FALSE(fs::exists(lab.Folder() + "/writer.key")) << "refused before the log was reached";
}

// Test names are taken from each Refusal's name field.
INSTANTIATE_TEST_SUITE_P(Cases, WriterRefuses, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
