// One participant's whole log traffic (register, then finish) against the same bytes
// appended through stdio, both on an existing log in a temporary drive C.
#include "log/ResultLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string Path(ResultLogPath);
const std::string Surname = "Petrov";
const std::string FirstName = "Ivan";

class DriveC {
public:
    DriveC() {
        char pattern[] = "/tmp/ulmarika-bench-XXXXXX";
        root_ = ::mkdtemp(pattern);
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

void BM_StdioBaseline(benchmark::State& state) {
    DriveC drive;
    const std::string log = drive.Log();
    const std::string head = "\r\n" + Surname + " " + FirstName + " ";
    for (auto _ : state) {
        std::FILE* file = std::fopen(log.c_str(), "ab");
        std::fwrite(head.data(), 1, head.size(), file);
        std::fclose(file);
        file = std::fopen(log.c_str(), "ab");
        std::fputc('7', file);
        std::fclose(file);
    }
}
BENCHMARK(BM_StdioBaseline);

} // namespace

BENCHMARK_MAIN();
