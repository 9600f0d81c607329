#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

// Another process holding the file open for appending through the program's own file layer,
// as another copy of the program does while it writes the log: the program hold_log
// (HoldLog.cpp), the same on every system. It keeps the file for holdFor once it has it, or
// until the holder is destroyed.
class LockHolder {
public:
    explicit LockHolder(const std::string& path,
                        std::optional<std::chrono::milliseconds> holdFor = std::nullopt);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Whether hold_log said it has the file.
    bool Holding() const { return holding_; }

private:
    // The running hold_log, as its system knows it.
    struct Process;
    std::unique_ptr<Process> process_;
    bool holding_ = false;
};
