/*
 * While the object lives, descriptor 2 points at NUL. The destructor flushes and restores the
 * saved descriptor, and flushing first sends buffered text where it was meant to go.
 */
#include "platform/QuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::_dup(2);
    const int null = ::_open("NUL", _O_WRONLY);
    if (null >= 0) {
        ::_dup2(null, 2);
        ::_close(null);
    }
}

QuietStandardError::~QuietStandardError() {
    if (saved_ < 0)
        return;
    std::fflush(stderr);
    ::_dup2(saved_, 2);
    ::_close(saved_);
}
