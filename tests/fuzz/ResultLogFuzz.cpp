// Runs random sequences of log writes through the real library and compares the file after
// every step with a model small enough to be checked by eye.
//
// Input, as FuzzedDataProvider reads it (flags and counts come from the end, strings from the
// front): a flag "a log exists", its bytes, then up to MaxSteps steps, each a flag "header"
// followed by two names, or else an int32 count.

#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t MaxSteps = 8;
constexpr std::size_t MaxExisting = 1024;
// Long enough that one head alone overfills the 128-byte tail and the write buffer.
constexpr std::size_t MaxName = 300;

const std::string Path(ResultLogPath);
std::string hostLog;
std::string driveRoot;

using File = std::optional<std::string>; // no value: no file at the path

// ---- the model ----

void CutTail(std::string& file) {
    const std::size_t from = file.size() > 128 ? file.size() - 128 : 0;
    for (std::size_t i = from; i < file.size(); ++i) {
        if (file[i] == '\x0E') {
            file.resize(i);
            return;
        }
    }
}

// This run's record head, and the log's size once this run last wrote: a cut into the record
// leaves the log no longer ending with it, and the next count comes after the head again.
std::optional<std::string> ownHead;
std::optional<std::size_t> ownEnd;

void ModelHeader(File& file, const std::string& surname, const std::string& firstName) {
    if (!file)
        file = std::string();
    CutTail(*file);
    ownHead = "\r\n" + surname + " " + firstName + " ";
    *file += *ownHead;
    ownEnd = file->size();
}

// False: the step must fail with "file not found".
bool ModelScore(File& file, std::int32_t count) {
    if (!file)
        return false;
    CutTail(*file);
    if (ownHead && file->size() != ownEnd)
        *file += *ownHead;
    *file += std::to_string(count);
    ownEnd = file->size();
    return true;
}

// ---- the real file ----

File ReadLog() {
    const int fd = ::open(hostLog.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        std::fprintf(stderr, "cannot read %s: %s\n", hostLog.c_str(), std::strerror(errno));
        std::abort();
    }
    std::string bytes;
    char chunk[4096];
    ssize_t got;
    while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    if (got < 0)
        std::abort();
    return bytes;
}

void WriteLog(const File& file) {
    if (!file) {
        if (::unlink(hostLog.c_str()) != 0 && errno != ENOENT)
            std::abort();
        return;
    }
    const int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, file->data(), file->size()) != static_cast<ssize_t>(file->size()))
        std::abort();
    ::close(fd);
}

void RemoveDrive() {
    ::unlink(hostLog.c_str());
    ::rmdir(driveRoot.c_str());
}

// ---- reporting ----

void PrintHex(const char* title, const File& file) {
    if (!file) {
        std::fprintf(stderr, "%s: (no file)\n", title);
        return;
    }
    std::fprintf(stderr, "%s: %zu bytes\n", title, file->size());
    for (std::size_t row = 0; row < file->size(); row += 16) {
        std::fprintf(stderr, "  %06zx:", row);
        for (std::size_t i = row; i < row + 16 && i < file->size(); ++i)
            std::fprintf(stderr, " %02x", static_cast<unsigned char>((*file)[i]));
        std::fputc('\n', stderr);
    }
}

[[noreturn]] void Fail(const std::string& step, const std::string& what, const File& expected,
                       const File& actual) {
    std::fprintf(stderr, "\nresult log mismatch after %s: %s\n", step.c_str(), what.c_str());
    PrintHex("expected", expected);
    PrintHex("actual", actual);
    if (expected && actual) {
        std::size_t at = 0;
        while (at < expected->size() && at < actual->size() && (*expected)[at] == (*actual)[at])
            ++at;
        std::fprintf(stderr, "first difference at offset %zu (0x%zx)\n", at, at);
    }
    // abort() skips atexit; the bytes are printed above, the folder need not stay.
    RemoveDrive();
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ulmarika-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    driveRoot = pattern;
    hostLog = driveRoot + "/result.log";
    ::setenv("ULMARIKA_DRIVE_C", driveRoot.c_str(), 1);
    std::atexit(RemoveDrive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    File expected;
    ForgetOwnRecord();
    ownHead.reset();
    ownEnd.reset();
    if (input.ConsumeBool())
        expected = input.ConsumeRandomLengthString(MaxExisting);
    WriteLog(expected);

    for (std::size_t i = 0; i < MaxSteps && input.remaining_bytes() > 0; ++i) {
        std::string step;
        bool mayFail = false;
        std::optional<int> failure;
        if (input.ConsumeBool()) {
            const std::string surname = input.ConsumeRandomLengthString(MaxName);
            const std::string firstName = input.ConsumeRandomLengthString(MaxName);
            step = "step " + std::to_string(i) + " OpenHeader(" + std::to_string(surname.size()) +
                   "-byte surname, " + std::to_string(firstName.size()) + "-byte first name)";
            ModelHeader(expected, surname, firstName);
            try {
                OpenHeader(Path, surname, firstName);
            } catch (const EInOutError& e) {
                failure = e.ErrorCode();
            }
        } else {
            const auto count = input.ConsumeIntegral<std::int32_t>();
            step = "step " + std::to_string(i) + " AppendScore(" + std::to_string(count) + ")";
            mayFail = !ModelScore(expected, count);
            try {
                AppendScore(Path, count);
            } catch (const EInOutError& e) {
                failure = e.ErrorCode();
            }
        }

        const File actual = ReadLog();
        if (failure && !(mayFail && *failure == 2))
            Fail(step, "EInOutError " + std::to_string(*failure), expected, actual);
        if (mayFail && !failure)
            Fail(step, "no EInOutError although there is no log", expected, actual);
        if (LogFile.IsOpen())
            Fail(step, "LogFile is still open", expected, actual);
        if (actual != expected)
            Fail(step, "bytes differ", expected, actual);
    }
    return 0;
}
