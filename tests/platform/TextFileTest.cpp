/*
 * Tests TextFile, a buffered writer whose steps do not throw. A failure is kept and raised as an
 * EInOutError at the next Check, which CodeOfCheck turns into a number. The cases cover block-wise
 * buffering, decimal integers, Rewrite keeping existing bytes, the writer's lock, a failing write,
 * steps on a closed file, Assign resetting state, and FileExists.
 */
#include "platform/TextFile.h"
#include "platform/EInOutError.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Returns -1 when stat fails, so a missing file is told apart from an empty one.
off_t SizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Returns the code Check raises, or 0 when it raises none.
int CodeOfCheck(TextFile& file) {
    try {
        file.Check();
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    }
    return 0;
}

class TextFileTest : public DriveTest {
protected:
    std::string path = drive.Root() + "/file.txt";
};

TEST_F(TextFileTest, BufferReachesTheFileInWholeBlocksAndTheRestAtClose) {
    TextFile file;
    file.Assign(path);
    file.Rewrite();
    file.Check();
    file.WriteText(std::string(127, 'a'));
    EXPECT_EQ(SizeOf(path), 0) << "nothing is written before the buffer fills";
    file.WriteText("b");
    EXPECT_EQ(SizeOf(path), 128) << "a full buffer goes out as one block";
    // Worked count: 127 bytes stay buffered; the 128th fills the buffer and all 128 go out. Then
    // "c", the two-byte line break and "42" make the 5 bytes still buffered.
    file.WriteText("c");
    file.WriteLineBreak();
    file.WriteInteger(42);
    EXPECT_EQ(SizeOf(path), 128) << "line breaks and numbers do not empty the buffer early";
    EXPECT_EQ(file.Buffered(), 5u);
    file.Close();
    file.Check();
    EXPECT_FALSE(file.IsOpen());
    std::string expected(127, 'a');
    expected += "bc\r\n42";
    EXPECT_TRUE(FileHolds(path, expected));
}

TEST_F(TextFileTest, WritesIntegersInDecimal) {
    const std::pair<std::int32_t, const char*> rows[] = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {-1, "-1"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, digits] : rows) {
        TextFile file;
        file.Assign(path);
        // Removed first because Rewrite keeps an existing file's bytes, so the previous row's
        // digits would otherwise remain.
        fs::remove(path);
        file.Rewrite();
        file.WriteInteger(value);
        file.Close();
        file.Check();
        EXPECT_TRUE(FileHolds(path, digits)) << value;
    }
}

TEST_F(TextFileTest, RewriteNeverEmptiesAFileThatExists) {
    WriteBytes(path, "kept");
    TextFile file;
    file.Assign(path);
    file.Rewrite();
    file.Close();
    file.Check();
    EXPECT_TRUE(FileHolds(path, "kept"));
}

TEST_F(TextFileTest, AnOpenFileLocksOutOtherWritersButNotReaders) {
    WriteBytes(path, "log");
    TextFile holder;
    holder.Assign(path);
    holder.Append();
    holder.Check();

    // A second TextFile on the same path is refused with code 32, by Append and by Rewrite alike,
    // while the first holds the file open.
    TextFile other;
    other.Assign(path);
    other.Append();
    EXPECT_EQ(CodeOfCheck(other), 32) << "a second open for appending";
    other.Rewrite();
    EXPECT_EQ(CodeOfCheck(other), 32) << "a second open for creating";
    EXPECT_EQ(ReadBytes(path), "log") << "readers are never kept out";

    holder.Close();
    holder.Check();
    other.Append();
    other.WriteText("!");
    other.Close();
    EXPECT_EQ(CodeOfCheck(other), 0) << "the lock goes with the close";
    EXPECT_TRUE(FileHolds(path, "log!"));
}

TEST_F(TextFileTest, AFailedWriteIsClosedAtTheCheckAndDropsTheBuffer) {
    // Writes through this link fail for lack of space, which is code 112.
    fs::create_symlink("/dev/full", path);
    const int before = OpenDescriptorCount();
    TextFile file;
    file.Assign(path);
    file.Append();
    file.Check();
    // With 130 bytes, the first full block of 128 fails and is dropped, which leaves 2 buffered.
    file.WriteText(std::string(130, 'x'));
    EXPECT_EQ(file.Buffered(), 2u) << "the failed block is dropped, later bytes still collect";
    EXPECT_EQ(CodeOfCheck(file), 112);
    // Check both reports the failure and closes the file; the descriptor count shows none was left
    // open.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(OpenDescriptorCount(), before);
}

// Writing and closing without an open both fail with 103, and no file is created.
TEST_F(TextFileTest, StepsOnAFileThatIsNotOpenFail) {
    TextFile file;
    file.Assign(path);
    file.WriteText("x");
    EXPECT_EQ(CodeOfCheck(file), 103);
    file.Close();
    EXPECT_EQ(CodeOfCheck(file), 103);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TextFileTest, AssignDiscardsAnOpenFileAndItsFailure) {
    WriteBytes(path, "");
    TextFile file;
    file.Assign(path);
    file.Append();
    file.WriteText("lost");
    // The second Assign drops the open file, its buffered "lost" and any failure, without writing
    // them. The file stays empty and holds no lock, so a new Append succeeds.
    file.Assign(path);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(CodeOfCheck(file), 0);
    file.Append();
    file.Close();
    EXPECT_EQ(CodeOfCheck(file), 0) << "the discarded open holds no lock";
    EXPECT_TRUE(FileHolds(path, ""));
}

TEST_F(TextFileTest, FileExistsLooksAtTheNameAlone) {
    const std::string root = drive.Root();
    WriteBytes(root + "/plain", "x");
    WriteBytes(root + "/old", "x");
    // A time stamp far outside any calendar a file system offers must not matter.
    const timespec times[2] = {{0, 0}, {0, 0}};
    ::utimensat(AT_FDCWD, (root + "/old").c_str(), times, 0);
    fs::create_directory(root + "/folder");
    fs::create_symlink("/dev/full", root + "/device");
    fs::create_symlink(root + "/nowhere", root + "/dangling");

    // A plain file, one with zero time stamps, and a link to a device exist. A folder, a missing
    // name, a dangling link and a path below a missing name do not.
    const std::pair<std::string, bool> rows[] = {
        {"/plain", true},    {"/old", true},       {"/device", true},         {"/folder", false},
        {"/missing", false}, {"/dangling", false}, {"/missing/below", false},
    };
    for (const auto& [name, exists] : rows)
        EXPECT_EQ(FileExists(root + name), exists) << name;
    // This relies on the fixture's drive C being its root.
    EXPECT_TRUE(FileExists("c:\\plain")) << "drive paths are mapped";
}

} // namespace
