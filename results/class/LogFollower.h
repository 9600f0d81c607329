#pragma once

#include "log/ResultLogReader.h"
#include "platform/FileStamp.h"
#include "platform/ReadOnlyFile.h"
#include "results/ClassModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Keeps a class's model up with its log while the log is written: each look reads only the
// bytes added since the last one; a log cut short, replaced by another file or removed is
// read again from its start (or shown as missing until it is back). A look asks the system
// for the file's size and identity, so it also sees a write that no change notice reports,
// as another machine's on a network share. Reading never locks, so no writer waits for it.
class LogFollower {
public:
    LogFollower(std::string path, ClassModel& model);
    ~LogFollower();
    LogFollower(const LogFollower&) = delete;
    LogFollower& operator=(const LogFollower&) = delete;

    // One look: true when the model or the problem changed.
    bool Look();

    const std::string& Path() const { return path_; }
    // Why the log is not shown, for the teacher, in one sentence; empty while it is read.
    const std::string& Problem() const { return problem_; }
    // Bytes taken from the file since it was last read from its start.
    std::uint64_t BytesRead() const { return read_; }
    // How many times the log was read from its start.
    std::size_t Readings() const { return readings_; }

private:
    class Input;

    bool Open();
    bool Reopen();
    bool ReadNew();
    bool Fail(std::string problem);

    std::string path_;
    ClassModel& model_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ReadOnlyFile> file_; // open only while it is read
    std::optional<ResultLogReader> reader_;
    FileStamp stamp_;
    std::uint64_t read_ = 0;
    std::size_t readings_ = 0;
    bool cutInTail_ = false; // a 0E among the last bytes: the next write cuts there
    std::string problem_;
};
