#pragma once

#include <windows.h>

// A Win32 error as the errno value the POSIX side reports for the same failure, for the
// interfaces that say why in errno's terms (a file's stamp, a staged file).
int ErrnoFromWin32(DWORD error);
