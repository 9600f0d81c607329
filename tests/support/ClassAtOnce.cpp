/*
 * Forks one process per pupil and drives them in lockstep. Each pupil points ULMARIKA_DRIVE_C at
 * its machine's folder, reports that it is ready, then for every round and phase takes one byte
 * from a shared go pipe, calls OpenHeader or AppendScore, and sends a fixed-size Report back. For
 * each phase the parent writes one byte per pupil and then collects every report against a
 * deadline, building a ClassRun. CheckClassLog then splits the log into heads and ten-digit counts
 * and matches them against the done steps. WhereCountsLanded only tallies where the counts lie.
 */
#include "tests/support/ClassAtOnce.h"

#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One step's outcome, sent whole through a pipe (far below PIPE_BUF, so never split).
struct Report {
    int pupil;
    int round;
    // Holds the Phase value as an int, or -1 in the ready report.
    int phase;
    int code;
    std::int64_t doneNs; // steady clock, the same for every process of the machine
};

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// For example, pupil 12 in round 2 gets "P12r2". OfHead parses this form back.
std::string Surname(int pupil, int round) {
    return "P" + std::to_string(pupil) + "r" + std::to_string(round);
}

std::string FirstName(const ClassPlan& plan, int pupil) {
    // The digit is the index of the pupil's machine, the same index Pupil uses to choose its
    // drive. With two machines, pupil 5 gets "M1".
    return "M" + std::to_string(pupil % static_cast<int>(plan.machines.size()));
}

// Only EInOutError becomes a code. Any other exception escapes the noreturn Pupil, terminates the
// child, and the parent then reports its status.
template <typename Operation> int CodeOf(Operation operation) {
    try {
        operation();
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    }
    return 0;
}

// The pupil's process: it reports once that it is ready, then one byte from go starts each
// phase.
[[noreturn]] void Pupil(const ClassPlan& plan, int pupil, int go, int report) {
    const std::string& machine =
        plan.machines[static_cast<std::size_t>(pupil) % plan.machines.size()];
    ::setenv("ULMARIKA_DRIVE_C", machine.c_str(), 1);
    const std::string path(ResultLogPath);
    const Report ready{pupil, -1, -1, 0, Now()};
    // Exit code 3 means the report pipe failed and 2 means the go pipe was closed. Either status
    // makes RunClassAtOnce fail the run, unless it has already failed.
    if (::write(report, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready))
        ::_exit(3);
    for (int round = 0; round < plan.rounds; ++round) {
        for (const Phase phase : {Phase::Register, Phase::Finish}) {
            char byte;
            // All pupils read from one go pipe, so each byte the parent writes releases exactly
            // one blocked read.
            if (::read(go, &byte, 1) != 1)
                ::_exit(2);
            // Everyone finishes, also a pupil whose registration was refused: by the end of a
            // test that pupil would have pressed "ОК" again and got through.
            const int code =
                phase == Phase::Register
                    ? CodeOf(
                          [&] { OpenHeader(path, Surname(pupil, round), FirstName(plan, pupil)); })
                    : CodeOf([&] { AppendScore(path, PupilCount(pupil, round)); });
            const Report r{pupil, round, static_cast<int>(phase), code, Now()};
            if (::write(report, &r, sizeof r) != static_cast<ssize_t>(sizeof r))
                ::_exit(3);
        }
    }
    ::_exit(0);
}

// Collects the report's bytes across short reads, polling with only the time that remains before
// the deadline. It returns false on timeout, on a read error, or at end of file, which means every
// pupil has closed its report end.
bool ReadReport(int fd, Report& r, Clock::time_point deadline) {
    auto* bytes = reinterpret_cast<char*>(&r);
    std::size_t got = 0;
    while (got < sizeof r) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remaining time is truncated to whole milliseconds, so less than 1 ms left counts as
        // expired.
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::read(fd, bytes + got, sizeof r - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

const char* PhaseName(Phase phase) {
    return phase == Phase::Register ? "registration" : "finish";
}

} // namespace

int ClassRun::Refused() const {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const PupilStep& s) { return s.code > 0; }));
}

int ClassRun::Done() const {
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [](const PupilStep& s) { return s.code == 0; }));
}

// Returns 0 when no step of that round and phase was done.
double ClassRun::LastDoneMs(int round, Phase phase) const {
    double last = 0;
    for (const PupilStep& s : steps)
        if (s.round == round && s.phase == phase && s.code == 0)
            last = std::max(last, s.doneMs);
    return last;
}

std::string PupilHead(const ClassPlan& plan, int pupil, int round) {
    return "\r\n" + Surname(pupil, round) + " " + FirstName(plan, pupil) + " ";
}

// For example, pupil 7 in round 2 gives 1000007002. A count has ten digits and starts with '1'
// while the pupil number stays small, and OfCount can recover the round only while it is below
// 1000.
std::int32_t PupilCount(int pupil, int round) {
    return 1000000000 + pupil * 1000 + round;
}

ClassRun RunClassAtOnce(const ClassPlan& plan) {
    ClassRun run;
    int go[2], report[2];
    // An empty machine list would make the modulo in Pupil divide by zero, so it is rejected here.
    if (plan.machines.empty() || ::pipe(go) != 0 || ::pipe(report) != 0) {
        run.failure = "no machines, or no pipes";
        return run;
    }
    std::vector<pid_t> children;
    for (int p = 0; p < plan.pupils; ++p) {
        const pid_t pid = ::fork();
        // The child closes the parent's pipe ends and never returns from Pupil.
        if (pid == 0) {
            ::close(go[1]);
            ::close(report[0]);
            Pupil(plan, p, go[0], report[1]);
        }
        // If a fork fails, the pupils already started are kept. Because failure is now set, they
        // are killed further down.
        if (pid < 0) {
            run.failure = "fork failed";
            break;
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(report[1]);

    // Every pupil waits at the start before the first phase begins.
    const int started = static_cast<int>(children.size());
    // One deadline covers the ready reports of all pupils together.
    const auto readyBy = Clock::now() + plan.phaseLimit;
    for (int i = 0; i < started && run.failure.empty(); ++i) {
        Report r{};
        if (!ReadReport(report[0], r, readyBy))
            run.failure = "only " + std::to_string(i) + " of " + std::to_string(started) +
                          " pupils were ready in time";
    }
    for (int round = 0; round < plan.rounds && run.failure.empty(); ++round) {
        for (const Phase phase : {Phase::Register, Phase::Finish}) {
            const std::string goBytes(static_cast<std::size_t>(started), 'g');
            const auto start = Clock::now();
            // This reading comes from the same steady clock as each pupil's doneNs. For example, a
            // doneNs 12,500,000 ns later gives 12.5 ms.
            const std::int64_t startNs = Now();
            if (::write(go[1], goBytes.data(), goBytes.size()) !=
                static_cast<ssize_t>(goBytes.size())) {
                run.failure = "could not start a phase";
                break;
            }
            for (int i = 0; i < started; ++i) {
                Report r{};
                if (!ReadReport(report[0], r, start + plan.phaseLimit)) {
                    run.failure = std::string("round ") + std::to_string(round) + ", " +
                                  PhaseName(phase) + ": only " + std::to_string(i) + " of " +
                                  std::to_string(started) + " pupils answered in time";
                    break;
                }
                const double ms = static_cast<double>(r.doneNs - startNs) / 1e6;
                run.steps.push_back({r.pupil, r.round, static_cast<Phase>(r.phase), r.code, ms});
            }
            if (!run.failure.empty())
                break;
        }
    }
    ::close(go[1]);
    // Once the run has failed, children may still be blocked inside a log call, so they are killed
    // before being waited for. Closing go[1] above already gives pupils that are waiting for a
    // byte end of file.
    for (const pid_t pid : children) {
        if (!run.failure.empty())
            ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Only the first bad exit status is recorded, and none is recorded after a failure,
        // because the kills cause those.
        if (run.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            run.failure = "a pupil's process ended with status " + std::to_string(status);
    }
    ::close(report[0]);
    return run;
}

namespace {

// The pupil and round a ten-digit count or a head's surname tells.
// Bytes of the log with its line breaks written out, for a message.
std::string Shown(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes)
        shown += c == '\r'   ? std::string("\\r")
                 : c == '\n' ? std::string("\\n")
                             : std::string(1, c);
    return shown;
}

// For example, "1000007002" gives pupil (1000007002 − 1000000000) / 1000 = 7 and round 1000007002
// % 1000 = 2.
std::pair<int, int> OfCount(std::string_view digits) {
    const long long count = std::stoll(std::string(digits));
    return {static_cast<int>((count - PupilCount(0, 0)) / 1000), static_cast<int>(count % 1000)};
}

std::pair<int, int> OfHead(std::string_view head) {
    // "\r\nP<pupil>r<round> ..."
    const std::string text(head.substr(3));
    const std::size_t r = text.find('r');
    return {std::stoi(text.substr(0, r)), std::stoi(text.substr(r + 1))};
}

} // namespace

std::string CheckClassLog(const std::string& log, const std::string& before, const ClassPlan& plan,
                          const ClassRun& run) {
    // A log shorter than the earlier bytes also fails here.
    if (log.compare(0, before.size(), before) != 0)
        return "the bytes before the class are not kept";
    // Each done step's piece, with its pupil and its place in that pupil's order. A finish
    // whose pupil's record was no longer last wrote its head again: that head goes with it.
    std::map<std::string, std::pair<int, int>> expected;
    for (const PupilStep& s : run.steps) {
        if (s.code != 0)
            continue;
        const std::string piece = s.phase == Phase::Register
                                      ? PupilHead(plan, s.pupil, s.round)
                                      : std::to_string(PupilCount(s.pupil, s.round));
        // The order is round * 2 + phase, so round 1 gives 2 for registering and 3 for finishing,
        // which keeps each pupil's steps strictly increasing. Every piece is unique to its pupil
        // and round, so keys never collide.
        expected[piece] = {s.pupil, s.round * 2 + static_cast<int>(s.phase)};
    }
    std::map<int, int> last;
    std::optional<std::pair<int, int>> record; // whose record the bytes now lie in
    bool repeated = false;                     // its head was written again by a finish
    std::size_t at = before.size();
    while (at < log.size()) {
        std::size_t end;
        // Heads start with "\r\nP" and counts with a digit, so the first three bytes decide the
        // kind of piece.
        const bool head = log.compare(at, 3, "\r\nP") == 0;
        if (head) {
            // A head ends at its second space.
            const auto space = log.find(' ', at);
            end = space == std::string::npos ? space : log.find(' ', space + 1);
            // The head includes its second space. A head without one runs to the end of the log.
            end = end == std::string::npos ? log.size() : end + 1;
        } else {
            // A count is taken as the next ten bytes, or fewer at the end of the log.
            end = std::min(log.size(), at + 10);
        }
        const std::string piece = log.substr(at, end - at);
        if (repeated && head)
            return "a head written again with no count after it at offset " + std::to_string(at);
        const auto known = expected.find(piece);
        // A head that is no longer expected, because it was already consumed or never reported
        // done, is taken as a finish writing the head again. The next piece must then be a count.
        if (head && known == expected.end()) {
            // The head of a record that is not last any more, before a count of its own.
            record = OfHead(piece);
            repeated = true;
            at = end;
            continue;
        }
        if (known == expected.end())
            return "bytes nobody wrote whole at offset " + std::to_string(at) + ": \"" +
                   log.substr(at, 40) + "\"";
        if (head) {
            record = OfHead(piece);
        } else if (record != OfCount(piece)) {
            return "a count on another pupil's record at offset " + std::to_string(at) + ": \"" +
                   Shown(log.substr(at > 80 ? at - 80 : 0, std::min<std::size_t>(at, 80) + 10)) +
                   "\"";
        }
        repeated = false;
        const auto [pupil, order] = known->second;
        if (last.contains(pupil) && last[pupil] >= order)
            return "pupil " + std::to_string(pupil) + "'s pieces out of order";
        last[pupil] = order;
        // Erasing the piece makes a second copy of it fail later as bytes nobody wrote whole.
        expected.erase(known);
        at = end;
    }
    if (repeated)
        return "the log ends with a head written again";
    if (!expected.empty())
        return std::to_string(expected.size()) + " steps reported done left nothing in the log";
    return {};
}

// Walks the log with the same head and count split as CheckClassLog, but checks nothing. A count
// before any head counts as landing on another's record, and a truncated tail ends the walk.
CountsLanded WhereCountsLanded(std::string_view log) {
    CountsLanded landed;
    std::optional<std::pair<int, int>> record;
    std::size_t at = 0;
    while (at < log.size()) {
        if (log.compare(at, 3, "\r\nP") == 0) {
            const std::size_t space = log.find(' ', log.find(' ', at) + 1);
            if (space == std::string_view::npos)
                break;
            record = OfHead(log.substr(at, space - at));
            at = space + 1;
            continue;
        }
        if (at + 10 > log.size())
            break;
        (record == OfCount(log.substr(at, 10)) ? landed.own : landed.other)++;
        at += 10;
    }
    return landed;
}
