#include "platform/HostPath.h"

// Drive paths are this system's own: "c:\result.log" is the file of that name on drive C.
std::optional<std::string> HostPath(std::string_view path) {
    return std::string(path);
}
