#include "tests/support/FileBytes.h"

#include <windows.h>

// Every kernel handle of the process, the log's among them: a leaked one shows here.
int OpenDescriptorCount() {
    DWORD count = 0;
    ::GetProcessHandleCount(::GetCurrentProcess(), &count);
    return static_cast<int>(count);
}
