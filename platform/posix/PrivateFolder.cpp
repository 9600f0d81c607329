#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

PrivateFolder MakePrivateFolder(std::string_view prefix) {
    // A relative $TMPDIR would put the folder wherever the program happens to be started.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = tmp && tmp[0] == '/' ? tmp : "/tmp";
    if (pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    pattern += "-XXXXXX";
    PrivateFolder folder;
    if (::mkdtemp(pattern.data()))
        folder.path = pattern;
    else
        folder.error = errno;
    return folder;
}
