// ulmarika-results on a large log: a 50 MB log of a few million participants made here, then
// the command run for the table, the CSV and the workbook, each three times. For each the
// best wall-clock and processor time, the throughput they give, and the peak resident memory
// the system reports for the child. The folder is $ULMARIKA_BENCH_DIR (default /tmp).
//
//   results_stream_bench ULMARIKA-RESULTS [MEGABYTES]
#include "bench/LargeLog.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Times are in seconds, and cpu is user plus system time. peakKiB holds ru_maxrss as reported by
// wait4. status stays −1 when the child did not exit normally.
struct Run {
    double wall = 0, cpu = 0;
    long peakKiB = 0;
    int status = -1;
};

// The wall time includes the fork and the exec as well as the child's own work.
Run RunCommand(const std::vector<std::string>& args) {
    // Flushing first keeps buffered output from being copied into the child and printed twice.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child's table or CSV output is discarded, so the terminal does not take part in the
        // timing. Exit code 127 marks a child that could not be set up or started.
        if (!std::freopen("/dev/null", "w", stdout))
            ::_exit(127);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The seconds and the microseconds are summed separately. The microsecond sum can exceed one
    // million, and the division by 10^6 still gives the right total.
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ULMARIKA-RESULTS [MEGABYTES]\n", argv[0]);
        return 2;
    }
    const std::string command = fs::absolute(argv[1]).string();
    // A missing or non-numeric argument gives 50 and 0 respectively.
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 50;
    const char* base = std::getenv("ULMARIKA_BENCH_DIR");
    std::string pattern =
        std::string(base && *base ? base : "/tmp") + "/ulmarika-results-bench-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string log = (folder / "result.log").string();
    const std::string workbook = (folder / "result.xlsx").string();
    // Decimal megabytes, so 50 gives 50,000,000 bytes, matching the 10^6 in the MB/s columns.
    const std::size_t size = megabytes * 1000 * 1000;
    {
        // The generated string is released at the end of this block, before the runs begin.
        const std::string bytes = MakeLog(size);
        std::ofstream(log, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::printf("ulmarika-results on a %zu MB log (best of 3; MB/s = 10^6 bytes of log per "
                "second)\n",
                megabytes);
    std::printf("%-9s %9s %9s %10s %10s %10s\n", "output", "wall s", "cpu s", "MB/s wall",
                "MB/s cpu", "peak MiB");
    // The --xlsx option takes the workbook path before the log.
    const std::vector<std::pair<const char*, std::vector<std::string>>> outputs = {
        {"table", {command, log}},
        {"csv", {command, "--csv", log}},
        {"workbook", {command, "--xlsx", workbook, log}},
    };
    int exit = 0;
    for (const auto& [name, args] : outputs) {
        Run best;
        // Starting the minimums at 1e9 lets the first run's times replace them.
        best.wall = best.cpu = 1e9;
        for (int round = 0; round < 3; ++round) {
            const Run run = RunCommand(args);
            // A failed run is reported and makes the final exit status 1, but its times still take
            // part in the minimums.
            if (run.status != 0) {
                std::fprintf(stderr, "%s: exit %d\n", name, run.status);
                exit = 1;
            }
            best.wall = std::min(best.wall, run.wall);
            best.cpu = std::min(best.cpu, run.cpu);
            // Memory is reported as the worst of the three runs, while the times are the best.
            best.peakKiB = std::max(best.peakKiB, run.peakKiB);
        }
        // Throughput divides the log size by the best time: 50 MB in 2.0 s gives 25.0 MB/s.
        std::printf("%-9s %9.2f %9.2f %10.1f %10.1f %10.1f\n", name, best.wall, best.cpu,
                    double(size) / 1e6 / best.wall, double(size) / 1e6 / best.cpu,
                    double(best.peakKiB) / 1024);
    }
    // This removes the generated log and the workbook along with the folder.
    fs::remove_all(folder);
    return exit;
}
