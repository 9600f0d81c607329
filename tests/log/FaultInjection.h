#pragma once

#include <string>

// Makes one system call on one file fail, the way a failing disk or a lost network share
// does, for a test linked with FaultInjection.cpp: that file defines the C library's file
// calls in the test program itself, so they stand in front of the library's own for every
// caller in the process, and pass everything else through untouched.
enum class SystemCall { Open, Lock, Fstat, Pread, Ftruncate, Write, Fdatasync, Close };

// From now on, the nth call of that kind on the file at path (its opens by that name, then
// the descriptors they returned) fails once with err. A failing close releases the
// descriptor first, as Linux does.
void ArmFault(const std::string& path, SystemCall call, int err, int nth = 1);

// True once the armed fault has been delivered. Disarming keeps every call real again.
bool FaultDelivered();
void DisarmFault();

const char* SystemCallName(SystemCall call);
