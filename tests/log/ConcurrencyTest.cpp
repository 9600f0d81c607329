// Several processes writing one log at once, as copies of the program in a lab sharing one
// folder do: the lock must let each operation through whole or refuse it with code 32.
#include "log/ResultLog.h"
#include "platform/EInOutError.h"
#include "tests/support/ClassAtOnce.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Processes = 4;
constexpr int OperationsEach = 750;
constexpr auto TimeLimit = std::chrono::seconds(30);

// Operation i of process p: even ones register "S<p>x<i> F<p>x<i>", odd ones finish with a
// ten-digit count that names them, so every piece in the file tells whose it is.
std::string Surname(int p, int i) {
    return "S" + std::to_string(p) + "x" + std::to_string(i);
}
std::string FirstName(int p, int i) {
    return "F" + std::to_string(p) + "x" + std::to_string(i);
}
std::int32_t Count(int p, int i) {
    return 1000000000 + p * 10000000 + i;
}

// Runs in the child: one line per operation, "i ok" or "i <code> <message>".
void Work(int p, int start, const std::string& results) {
    char go;
    if (::read(start, &go, 1) != 1)
        ::_exit(2);
    std::ofstream out(results);
    const std::string path(ResultLogPath);
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    for (int i = 0; i < OperationsEach && std::chrono::steady_clock::now() < deadline; ++i) {
        try {
            if (i % 2 == 0)
                OpenHeader(path, Surname(p, i), FirstName(p, i));
            else
                AppendScore(path, Count(p, i));
            out << i << " ok\n";
        } catch (const EInOutError& e) {
            out << i << ' ' << e.ErrorCode() << ' ' << e.what() << '\n';
        }
    }
    out.flush();
    ::_exit(out ? 0 : 3);
}

TEST(Concurrency, EveryOperationIsWholeOrRefusedWithSharingViolation) {
    TempDrive drive;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(start[1]);
            Work(p, start[0], drive.Root() + "/results" + std::to_string(p));
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    const std::string go(Processes, 'g');
    ASSERT_EQ(::write(start[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    // What each process says it did.
    std::map<std::string, std::pair<int, int>> expected; // piece -> process, operation
    int successes = 0, refusals = 0;
    for (int p = 0; p < Processes; ++p) {
        std::ifstream in(drive.Root() + "/results" + std::to_string(p));
        std::string line;
        int lines = 0;
        while (std::getline(in, line)) {
            ++lines;
            std::istringstream fields(line);
            int i;
            std::string outcome;
            fields >> i >> outcome;
            if (outcome == "ok") {
                ++successes;
                const std::string piece = i % 2 == 0
                                              ? "\r\n" + Surname(p, i) + " " + FirstName(p, i) + " "
                                              : std::to_string(Count(p, i));
                expected[piece] = {p, i};
            } else {
                ++refusals;
                EXPECT_EQ(line, std::to_string(i) + " 32 I/O error 32") << "process " << p;
            }
        }
        EXPECT_EQ(lines, OperationsEach) << "process " << p << " ran out of time";
    }

    // The file is exactly the successful pieces, each whole, each process's in its order,
    // and each count on the record of its process's registration before it: after that head,
    // written again by the finish where another record had come after it.
    const std::string log = ReadBytes(drive.Log());
    const std::regex piece(R"(^(\r\nS\d+x\d+ F\d+x\d+ |1\d{9}))");
    std::vector<int> last(Processes, -1);
    std::size_t at = 0;
    int found = 0;
    std::string record;    // the head the bytes now follow
    bool repeated = false; // written again, so a count must follow it
    while (at < log.size()) {
        std::smatch match;
        const std::string rest = log.substr(at, 64);
        ASSERT_TRUE(std::regex_search(rest, match, piece))
            << "unexpected bytes at offset " << at << ": " << rest;
        const bool head = match.str().front() == '\r';
        ASSERT_FALSE(repeated && head) << "a head written again with no count at offset " << at;
        const auto known = expected.find(match.str());
        if (head && known == expected.end()) {
            record = match.str();
            repeated = true;
            at += match.length();
            continue;
        }
        ASSERT_NE(known, expected.end()) << "a piece nobody wrote: " << match.str();
        const auto [p, i] = known->second;
        if (head)
            record = match.str();
        else
            EXPECT_EQ(record, "\r\n" + Surname(p, i - 1) + " " + FirstName(p, i - 1) + " ")
                << "the count of process " << p << ", operation " << i << " at offset " << at;
        repeated = false;
        EXPECT_GT(i, last[static_cast<std::size_t>(p)]) << "process " << p << " out of order";
        last[static_cast<std::size_t>(p)] = i;
        expected.erase(known);
        ++found;
        at += match.length();
    }
    EXPECT_TRUE(expected.empty()) << expected.size() << " successful operations left no trace";
    EXPECT_EQ(found, successes);
    std::cout << Processes << " processes, " << successes << " operations through, " << refusals
              << " refused with I/O error 32\n";
    EXPECT_GT(successes, 0);
}

// A class that registers at one instant and finishes at one instant, as when a teacher says
// "go": each copy waits for the others' short hold on the log, and none is refused.
TEST(Concurrency, AClassAtOnceGetsThroughWithoutARefusal) {
    TempDrive drive;
    ClassPlan plan;
    plan.machines = {drive.Root()};
    plan.pupils = 30;
    const ClassRun run = RunClassAtOnce(plan);
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.Refused(), 0);
    EXPECT_EQ(run.Done(), 2 * plan.pupils);
    EXPECT_EQ(CheckClassLog(ReadBytes(drive.Log()), "", plan, run), "");
    std::cout << plan.pupils << " pupils at once: the last registration on the disk after "
              << run.LastDoneMs(0, Phase::Register) << " ms, the last finish after "
              << run.LastDoneMs(0, Phase::Finish) << " ms\n";
}

} // namespace
