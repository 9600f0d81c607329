/*
 * Copies a file's bytes in and out unchanged, in binary mode, and compares a file with expected
 * bytes as a googletest assertion result. FileHolds reads through ReadBytes and, on a mismatch,
 * shows the first differing offset and both sides through HexDump.
 */
#include "FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::string HexDump(std::string_view bytes) {
    std::string text;
    char line[24];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) {
            std::snprintf(line, sizeof line, "%s%04zx:", i ? "\n" : "", i);
            text += line;
        }
        std::snprintf(line, sizeof line, " %02x", static_cast<unsigned char>(bytes[i]));
        text += line;
    }
    return text.empty() ? "(empty)" : text;
}

} // namespace

::testing::AssertionResult FileHolds(const std::string& path, std::string_view expected) {
    // ReadBytes gives an empty string for a file it cannot open, so a missing file has to be told
    // apart here from an empty one.
    if (!std::filesystem::exists(path))
        return ::testing::AssertionFailure() << path << " does not exist";
    const std::string actual = ReadBytes(path);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // With both ends given, the offset is the first differing byte or the shorter length: "abc"
    // against "abd" gives 2, and "ab" against "abc" also gives 2.
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << path << " differs from offset " << (diff.first - actual.begin()) << " on\n"
           << "expected (" << expected.size() << " bytes):\n"
           << HexDump(expected) << "\nactual (" << actual.size() << " bytes):\n"
           << HexDump(actual);
}
