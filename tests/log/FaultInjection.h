#pragma once

#include <string>

// Makes one system call on one file fail, the way a failing disk or a lost network share
// does, for a test linked with FaultInjection.cpp: that file defines the C library's file
// calls in the test program itself, so they stand in front of the library's own for every
// caller in the process, and pass everything else through untouched.
enum class SystemCall { Open, Lock, Statx, Pread, Ftruncate, Write, Fdatasync, Close };

// Once: the one call fails. FromThenOn: that call and every later one of its kind fail, as a
// lock another process keeps does.
enum class Strike { Once, FromThenOn };

// From now on, the nth call of that kind on the file at path (its opens by that name, then
// the descriptors they returned) fails with err, once or from then on. A failing close
// releases the descriptor first, as Linux does.
void ArmFault(const std::string& path, SystemCall call, int err, int nth = 1,
              Strike strike = Strike::Once);

// From now on, the first read of the file at path comes back a byte short of what the file
// holds there, as a network share's client answering from a stale cache does.
void ArmShortRead(const std::string& path);

// True once the armed fault has been delivered. Disarming keeps every call real again.
bool FaultDelivered();
void DisarmFault();

const char* SystemCallName(SystemCall call);
