#pragma once

#include <chrono>
#include <functional>

// Another copy that writes the log holds it for a few milliseconds (its flush to the disk);
// one that meets it then waits rather than failing. A copy that keeps the log open for
// longer than the wait still gets the sharing violation.
inline constexpr std::chrono::milliseconds SharingWaitLimit{1000};

// Runs attempt, and runs it again while it reports the sharing violation (code 32), pausing
// a little longer each time, until limit has passed since the first refusal; the last try
// falls at the limit. Returns the code of the last attempt: 0 once one has succeeded, any
// other failure at once. An attempt that succeeds the first time costs nothing more: the
// clock is read only after a refusal. Plain C++, shared by every platform's open.
int RetryWhileShared(const std::function<int()>& attempt,
                     std::chrono::milliseconds limit = SharingWaitLimit);
