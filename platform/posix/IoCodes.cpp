/*
 * Maps a POSIX errno value to the program's I/O codes; an errno with no match becomes
 * UnmappedErrnoBase plus its value, so it can still be told apart.
 */
#include "platform/IoCodes.h"

#include <cerrno>

int IoCodeFromErrno(int err) {
    switch (err) {
    case ENOENT:
        return IoCode::FileNotFound;
    case ENOTDIR:
        return IoCode::PathNotFound;
    case EMFILE:
    case ENFILE:
        return IoCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return IoCode::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return IoCode::DiskFull;
    case ENAMETOOLONG:
        return IoCode::FilenameTooLong;
    default:
        return IoCode::UnmappedErrnoBase + err;
    }
}
