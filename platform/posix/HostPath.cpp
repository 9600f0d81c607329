/*
 * Turns a path with a drive letter into a host path: the root comes from ULMARIKA_DRIVE_ plus the
 * upper-case letter, or from HOME for drive C, and the rest follows with backslashes made slashes.
 * Any other path passes through unchanged.
 */
#include "platform/HostPath.h"

#include <cctype>
#include <cstdlib>

namespace {

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::string DriveRoot(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::string variable = std::string("ULMARIKA_DRIVE_") + upper;
    if (const char* root = std::getenv(variable.c_str()); root && *root)
        return root;
    if (upper == 'C') {
        if (const char* home = std::getenv("HOME"); home && *home)
            return home;
    }
    return {};
}

} // namespace

std::optional<std::string> HostPath(std::string_view path) {
    if (!HasDriveLetter(path))
        return std::string(path);
    std::string result = DriveRoot(path[0]);
    if (result.empty())
        return std::nullopt;
    // Leading separators are dropped, so with HOME=/home/u both C:\docs\x and C:docs\x give
    // /home/u/docs/x, and a bare C: gives /home/u.
    std::string_view rest = path.substr(2);
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'))
        rest.remove_prefix(1);
    if (rest.empty())
        return result;
    if (result.back() != '/')
        result += '/';
    for (char c : rest)
        result += c == '\\' ? '/' : c;
    return result;
}
