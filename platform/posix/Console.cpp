#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

// A POSIX terminal shows the bytes in the locale's encoding and changes none of them.
void PrepareStandardOutput() {}

bool WriteText(std::FILE* stream, std::string_view utf8) {
    return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

std::optional<std::size_t> StandardOutputColumns() {
    struct winsize size {};
    if (!::isatty(STDOUT_FILENO) || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 ||
        size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}
