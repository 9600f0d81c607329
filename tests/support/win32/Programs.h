#pragma once

#include "tests/support/Programs.h"

#include <string>

// hold_log.exe with the log open through the program's own file layer, as another copy of the
// program holds it while it writes, until this is destroyed.
class HeldLog {
public:
    explicit HeldLog(const std::string& path);
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    bool Holding() const { return holding_; }

private:
    void* process_ = nullptr;
    void* input_ = nullptr;
    bool holding_ = false;
};
