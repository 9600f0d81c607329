// One participant's whole log traffic (register, then finish) against the same bytes
// appended through stdio and flushed to the disk the same way, both on an existing log in a
// temporary drive C. The folder is $ULMARIKA_BENCH_DIR (default /tmp), so the two can be
// compared on a disk-backed file system and on tmpfs, where fdatasync costs nothing.
#include "log/ResultLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);
const std::string Surname = "Petrov";
const std::string FirstName = "Ivan";

class DriveC {
public:
    DriveC() {
        const char* base = std::getenv("ULMARIKA_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/ulmarika-bench-XXXXXX";
        root_ = ::mkdtemp(pattern.data());
        ::setenv("ULMARIKA_DRIVE_C", root_.c_str(), 1);
        std::FILE* log = std::fopen(Log().c_str(), "wb");
        std::fputs("\r\nSidorova Olga 9", log);
        std::fclose(log);
    }
    ~DriveC() { fs::remove_all(root_); }
    std::string Log() const { return root_ + "/result.log"; }

private:
    std::string root_;
};

void BM_OpenHeaderAndAppendScore(benchmark::State& state) {
    DriveC drive;
    for (auto _ : state) {
        OpenHeader(Path, Surname, FirstName);
        AppendScore(Path, 7);
    }
}
BENCHMARK(BM_OpenHeaderAndAppendScore);

void AppendDurably(const std::string& log, const std::string& bytes) {
    std::FILE* file = std::fopen(log.c_str(), "ab");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    ::fdatasync(::fileno(file));
    std::fclose(file);
}

void BM_StdioBaseline(benchmark::State& state) {
    DriveC drive;
    const std::string log = drive.Log();
    const std::string head = "\r\n" + Surname + " " + FirstName + " ";
    for (auto _ : state) {
        AppendDurably(log, head);
        AppendDurably(log, "7");
    }
}
BENCHMARK(BM_StdioBaseline);

} // namespace

BENCHMARK_MAIN();
