// A class at once: every pupil's copy of the program registers at the same instant, then
// finishes at the same instant, on one log. Prints how many were refused, whether every
// record is whole, how many counts are on their own pupil's record, and the time until the
// last is on the disk. Each folder given is one lab
// machine's drive C; all of them must be the same shared folder.
//
//     class_at_once_bench [--check] [--pupils N] [--rounds R] FOLDER...
//
// With --check, a refused step or a spoilt record fails.
#include "tests/support/ClassAtOnce.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace {

const std::string Before = "\r\nSidorova Olga 9";

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--check] [--pupils N] [--rounds R] FOLDER...\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    ClassPlan plan;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--check")
            check = true;
        else if ((arg == "--pupils" || arg == "--rounds") && i + 1 < argc)
            (arg == "--pupils" ? plan.pupils : plan.rounds) = std::atoi(argv[++i]);
        else if (arg.starts_with("--"))
            return Usage(argv[0]);
        else
            plan.machines.emplace_back(arg);
    }
    if (plan.machines.empty() || plan.pupils <= 0 || plan.rounds <= 0)
        return Usage(argv[0]);

    const std::string log = plan.machines.front() + "/result.log";
    std::ofstream(log, std::ios::binary | std::ios::trunc) << Before;
    const ClassRun run = RunClassAtOnce(plan);

    std::printf("A class at once: %d pupils on %zu machine(s), %s\n", plan.pupils,
                plan.machines.size(), plan.machines.front().c_str());
    for (int round = 0; round < plan.rounds; ++round) {
        for (const Phase phase : {Phase::Register, Phase::Finish}) {
            std::vector<double> times;
            int refused = 0;
            for (const PupilStep& s : run.steps) {
                if (s.round != round || s.phase != phase)
                    continue;
                if (s.code == 0)
                    times.push_back(s.doneMs);
                refused += s.code > 0;
            }
            std::printf("  %-12s %2zu done, %2d refused; the last on the disk after %7.1f ms "
                        "(median %6.1f ms)\n",
                        phase == Phase::Register ? "registration" : "finish", times.size(), refused,
                        run.LastDoneMs(round, phase), Median(times));
        }
    }
    std::map<int, int> codes;
    for (const PupilStep& s : run.steps)
        if (s.code > 0)
            ++codes[s.code];
    for (const auto& [code, count] : codes)
        std::printf("  refused with code %d: %d\n", code, count);
    const std::string bytes = Read(log);
    const std::string fault =
        run.failure.empty() ? CheckClassLog(bytes, Before, plan, run) : run.failure;
    const CountsLanded landed =
        WhereCountsLanded(std::string_view(bytes).substr(std::min(Before.size(), bytes.size())));
    std::printf("  counts on their own pupil's record: %d of %d\n", landed.own,
                landed.own + landed.other);
    std::printf("  log: %s\n", fault.empty() ? "every record whole, each once" : fault.c_str());
    return check && (!fault.empty() || run.Refused() > 0) ? 1 : 0;
}
