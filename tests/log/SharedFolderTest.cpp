// One log for a whole lab: pupils with accounts of their own take turns in one shared folder.
// Runs as root and drops each pupil's turn to an unprivileged user in a child process, so the
// kernel's permission checks are the real ones.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/support/Child.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);

// Two pupils, each with a group of their own, both in the lab's group; no user database
// entries are needed.
constexpr gid_t LabGroup = 64000;
struct Pupil {
    uid_t uid;
    gid_t gid;
};
constexpr Pupil First{64001, 64001};
constexpr Pupil Second{64002, 64002};

enum class Folder { GroupShared, WorldSticky, Private };

struct FolderRow {
    const char* name;
    Folder folder;
    mode_t mode;    // of the folder
    mode_t logMode; // of the log the first pupil creates, under umask 022
    bool secondMayWrite;
};

// The shared folders first: links are planted only there.
const FolderRow Folders[] = {
    {"GroupWithSetGroupId", Folder::GroupShared, 02775, 0664, true},
    {"StickyForAll", Folder::WorldSticky, 01777, 0666, true},
    {"PrivateToTheFirst", Folder::Private, 0755, 0644, false},
};

void PrintTo(const FolderRow& row, std::ostream* os) {
    *os << row.name;
}

// "ok", or the raised error's code, e.g. "5".
std::string Outcome(const std::function<void()>& op) {
    try {
        op();
    } catch (const EInOutError& e) {
        return std::to_string(e.ErrorCode());
    }
    return "ok";
}

// One pupil's turn: register and finish, as that user with a common umask.
std::string Turn(const Pupil& pupil, const std::string& surname, std::int32_t count) {
    return RunInChild([&] {
        ::umask(022);
        if (!BecomeUser(pupil.uid, pupil.gid, {LabGroup}))
            return std::string("cannot become ") + std::to_string(pupil.uid);
        const std::string registered = Outcome([&] { OpenHeader(Path, surname, "P"); });
        return registered + " " + Outcome([&] { AppendScore(Path, count); });
    });
}

class SharedFolder : public ::testing::TestWithParam<FolderRow> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as several users";
        ::chmod(drive.Root().c_str(), 0755);
        fs::create_directory(lab);
        const FolderRow& row = GetParam();
        const uid_t owner = row.folder == Folder::Private ? First.uid : 0;
        const gid_t group = row.folder == Folder::GroupShared ? LabGroup : 0;
        ASSERT_EQ(::chown(lab.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(lab.c_str(), row.mode), 0);
        drive.Redirect(lab);
    }
    TempDrive drive;
    std::string lab = drive.Root() + "/lab";
    std::string log = lab + "/result.log";
};

TEST_P(SharedFolder, TheSecondPupilAppendsToTheFirstPupilsLog) {
    const FolderRow& row = GetParam();
    EXPECT_EQ(Turn(First, "Ivanov", 7), "ok ok");
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, First.uid);
    EXPECT_EQ(st.st_mode & 07777, row.logMode);
    if (row.folder == Folder::GroupShared) {
        EXPECT_EQ(st.st_gid, LabGroup) << "the folder's set-group-ID bit gives the log its group";
    }

    if (row.secondMayWrite) {
        EXPECT_EQ(Turn(Second, "Sidorova", 9), "ok ok");
        EXPECT_TRUE(FileHolds(log, "\r\nIvanov P 7\r\nSidorova P 9"));
    } else {
        EXPECT_EQ(Turn(Second, "Sidorova", 9), "5 5");
        EXPECT_TRUE(FileHolds(log, "\r\nIvanov P 7"));
    }
}

// A link at the log's path is followed only when it is the pupil's own or the folder
// owner's; one planted by another pupil is refused before anything is opened through it.
// (Nobody else can plant one in a private folder.)
class PlantedLink : public SharedFolder {};

TEST_P(PlantedLink, IsFollowedOnlyWhenThePupilsOwnOrTheFolderOwners) {
    // The second pupil's own file, outside the lab; the cut at its 0E shows where it was
    // opened for appending.
    const std::string notes = drive.Root() + "/notes";
    const std::string before = "my notes\x0e"
                               "draft";
    WriteBytes(notes, before);
    ASSERT_EQ(::chown(notes.c_str(), Second.uid, Second.gid), 0);
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);

    const struct {
        const char* owner;
        uid_t uid;
        std::string outcome;
        std::string notesAfter;
    } links[] = {
        {"the other pupil", First.uid, "5 5", before},
        {"the pupil", Second.uid, "ok ok", "my notes\r\nSidorova P 9"},
        {"the folder's owner", 0, "ok ok", "my notes\r\nSidorova P 9\r\nSidorova P 9"},
    };
    for (const auto& link : links) {
        fs::remove(log);
        fs::create_symlink(notes, log);
        ASSERT_EQ(::lchown(log.c_str(), link.uid, link.uid), 0);
        EXPECT_EQ(Turn(Second, "Sidorova", 9), link.outcome) << "a link of " << link.owner;
        EXPECT_TRUE(FileHolds(notes, link.notesAfter)) << "a link of " << link.owner;
        EXPECT_TRUE(fs::is_symlink(log)) << "a link of " << link.owner;
    }
}

const auto RowName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Lab, SharedFolder, ::testing::ValuesIn(Folders), RowName);
INSTANTIATE_TEST_SUITE_P(Lab, PlantedLink, ::testing::ValuesIn(Folders, Folders + 2), RowName);

} // namespace
