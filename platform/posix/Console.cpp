#include "platform/Console.h"

// A POSIX terminal shows the bytes in the locale's encoding and changes none of them.
void PrepareStandardOutput() {}
