/*
 * Plays out a class on one log and checks what the results command then shows. RunLesson forks one
 * process per pupil, each reading commands from its own pipe and writing answers to one shared
 * pipe, and sends the steps of LessonSteps one at a time, waiting for each answer. TeachAndRead
 * passes the command's CSV to CheckLessonCsv, which matches every pupil's rows against the steps
 * that succeeded. The steps depend on the seed alone, so a printed seed replays a lesson.
 */
#include "tests/support/Lesson.h"

#include "log/ResultLog.h"
#include "platform/EInOutError.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Sent as raw bytes over a pupil's pipe between forks of one program; finish 0 asks for the
// registration, and count is then unused.
struct Command {
    int finish;
    int count;
};

struct Answer {
    int pupil;
    int code;
};

// Pupil p sits at machine p modulo the machine count: with three machines, pupil 7 is "M1" and
// uses plan.machines[1].
std::string Machine(const LessonPlan& plan, int pupil) {
    return "M" + std::to_string(pupil % static_cast<int>(plan.machines.size()));
}

std::string Surname(int pupil) {
    return "Pupil" + std::to_string(pupil);
}

// The pupil's process: one command at a time from its own pipe, one answer for each.
[[noreturn]] void Pupil(const LessonPlan& plan, int pupil, int commands, int answers) {
    ::setenv("ULMARIKA_DRIVE_C",
             plan.machines[static_cast<std::size_t>(pupil) % plan.machines.size()].c_str(), 1);
    if (plan.inPupil)
        plan.inPupil(pupil);
    const std::string path(ResultLogPath);
    Command command{};
    // A short read ends the loop: when the parent closes the command pipe, read returns 0 and the
    // pupil exits with status 0.
    while (::read(commands, &command, sizeof command) == static_cast<ssize_t>(sizeof command)) {
        Answer answer{pupil, 0};
        try {
            if (command.finish == 0)
                OpenHeader(path, Surname(pupil), Machine(plan, pupil));
            else
                AppendScore(path, command.count);
        } catch (const EInOutError& e) {
            // The error becomes a code instead of leaving the process, so the parent can name the
            // step that failed.
            answer.code = e.ErrorCode();
        }
        // Status 3 means an answer could not be written whole; _exit skips exit handlers and the
        // stdio buffers copied at fork.
        if (::write(answers, &answer, sizeof answer) != static_cast<ssize_t>(sizeof answer))
            ::_exit(3);
    }
    ::_exit(0);
}

// Waits up to limit for one answer, restarting the wait when a signal interrupts poll. Only one
// command is out at a time, so the answer read belongs to the pupil just asked.
bool Await(int fd, Answer& answer, std::chrono::milliseconds limit) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, static_cast<int>(limit.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && ::read(fd, &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
}

// A quote only toggles whether commas split and is dropped, so a,"b,c",d gives a, b,c and d; an
// empty line gives one empty field.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.push_back(std::exchange(field, {}));
        else
            field += c;
    }
    fields.push_back(field);
    return fields;
}

} // namespace

// An empty variable counts as unset; a value that is not a decimal number gives 0 through strtoul.
std::uint32_t LessonSeed() {
    if (const char* given = std::getenv("ULMARIKA_LESSON_SEED"); given && *given)
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    return std::random_device()();
}

std::string PupilName(const LessonPlan& plan, int pupil) {
    return Surname(pupil) + " " + Machine(plan, pupil);
}

std::vector<LessonStep> LessonSteps(const LessonPlan& plan) {
    std::mt19937 random(plan.seed);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Each pupil's own steps in their order, a finish's count never below the one before.
    std::vector<std::vector<LessonStep>> own(static_cast<std::size_t>(plan.pupils));
    std::vector<int> order(static_cast<std::size_t>(plan.pupils));
    for (int p = 0; p < plan.pupils; ++p)
        order[static_cast<std::size_t>(p)] = p;
    // The first twice pupils of this shuffled order are the ones who finish twice, so twice must
    // not exceed pupils.
    std::shuffle(order.begin(), order.end(), random);
    for (int p = 0; p < plan.pupils; ++p) {
        auto& steps = own[static_cast<std::size_t>(p)];
        const int first = below(11);
        // Each pupil registers and finishes once with a count from 0 to 10; a second count adds 0
        // to 10 - first, so with a first count of 7 the second is 7 to 10.
        steps = {{p, 0, 0}, {p, 1, first}};
        if (std::find(order.begin(), order.begin() + plan.twice, p) != order.begin() + plan.twice)
            steps.push_back({p, 2, first + below(11 - first)});
    }
    // Interleaved: each time a pupil drawn from those with steps left takes their next one.
    std::vector<LessonStep> steps;
    std::vector<std::size_t> next(own.size(), 0);
    // All registrations go first, in a fresh shuffle; each pupil has at least two steps, so nobody
    // runs out here and the loop below draws only finishes.
    if (plan.order == LessonPlan::Order::RegisterFirst) {
        std::shuffle(order.begin(), order.end(), random);
        for (int p : order)
            steps.push_back(own[static_cast<std::size_t>(p)][next[static_cast<std::size_t>(p)]++]);
    }
    std::vector<int> left(order);
    while (!left.empty()) {
        const auto at = static_cast<std::size_t>(below(static_cast<int>(left.size())));
        const auto p = static_cast<std::size_t>(left[at]);
        steps.push_back(own[p][next[p]++]);
        if (next[p] == own[p].size())
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return steps;
}

Lesson RunLesson(const LessonPlan& plan) {
    Lesson lesson;
    int answers[2];
    if (plan.machines.empty() || ::pipe(answers) != 0) {
        lesson.failure = "no machines, or no pipe";
        return lesson;
    }
    std::vector<pid_t> children;
    std::vector<int> commands;
    for (int p = 0; p < plan.pupils && lesson.failure.empty(); ++p) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            lesson.failure = "no pipe";
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe[1]);
            ::close(answers[0]);
            // Write ends of earlier pupils' command pipes, inherited at fork, are closed;
            // otherwise those pupils would not see end of file while this one runs.
            for (int fd : commands)
                ::close(fd);
            Pupil(plan, p, pipe[0], answers[1]);
        }
        ::close(pipe[0]);
        if (pid < 0) {
            ::close(pipe[1]);
            lesson.failure = "fork failed";
            break;
        }
        children.push_back(pid);
        commands.push_back(pipe[1]);
    }
    ::close(answers[1]);
    // Steps go out only while no failure is set, and a step joins lesson.steps only when its pupil
    // answered with code 0, so the check later sees exactly the steps made.
    for (const LessonStep& step : LessonSteps(plan)) {
        if (!lesson.failure.empty())
            break;
        const Command command{step.finish, step.count};
        Answer answer{};
        const auto fd = commands[static_cast<std::size_t>(step.pupil)];
        if (::write(fd, &command, sizeof command) != static_cast<ssize_t>(sizeof command) ||
            !Await(answers[0], answer, plan.stepLimit)) {
            lesson.failure = "pupil " + std::to_string(step.pupil) + " did not answer";
        } else if (answer.code != 0) {
            lesson.failure = "pupil " + std::to_string(step.pupil) + "'s " +
                             (step.finish == 0 ? "registration" : "finish") + " failed with code " +
                             std::to_string(answer.code);
        } else {
            lesson.steps.push_back(step);
        }
    }
    for (int fd : commands)
        ::close(fd);
    for (const pid_t pid : children) {
        // After a failure a pupil may be stuck in an operation, so it is killed before the wait.
        if (!lesson.failure.empty())
            ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(answers[0]);
    return lesson;
}

LessonFigures CheckLessonCsv(const std::string& csv, const LessonPlan& plan,
                             const std::vector<LessonStep>& steps) {
    // Each pupil's finishes as the CSV writes them ("7 8") and the result, per row shown.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> shown;
    LessonFigures figures;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto fields = SplitCsvLine(line);
        if (fields.size() < 4 || fields[0].empty())
            continue; // a note
        ++figures.rows;
        // Fields 1 to 3 are taken as the name, the finishes and the result; grouping by name makes
        // a pupil split over several rows show as several entries.
        shown[fields[1]].push_back({fields[2], fields[3]});
    }
    std::map<int, std::vector<int>> finishes;
    for (const LessonStep& step : steps)
        if (step.finish > 0)
            finishes[step.pupil].push_back(step.count);
    for (int p = 0; p < plan.pupils; ++p) {
        std::string want;
        for (int count : finishes[p])
            want += (want.empty() ? "" : " ") + std::to_string(count);
        const std::string result =
            finishes[p].empty() ? std::string() : std::to_string(finishes[p].back());
        // A pupil missing from the CSV gets an empty list here, which counts as no count.
        const auto& rows = shown[PupilName(plan, p)];
        // Right needs exactly one row with both texts equal: finishes 7 then 9 want "7 9" and
        // result "9", while rows "7"/"7" and "9"/"9" count as wrong.
        const bool right = rows.size() == 1 && rows[0].first == want && rows[0].second == result;
        const bool counted = std::any_of(rows.begin(), rows.end(),
                                         [](const auto& row) { return !row.second.empty(); });
        if (right)
            ++figures.right;
        else if (counted)
            ++figures.wrong;
        else
            ++figures.noCount;
        if (!right && figures.firstWrong.empty()) {
            figures.firstWrong = PupilName(plan, p) + " finished \"" + want + "\", shown in " +
                                 std::to_string(rows.size()) + " rows";
            for (const auto& [shownFinishes, shownResult] : rows)
                figures.firstWrong += " [\"" + shownFinishes + "\" result \"" + shownResult + "\"]";
        }
    }
    return figures;
}

std::string ResultsCsv(const std::string& command, const std::string& log, std::string& why) {
    int out[2];
    if (::pipe(out) != 0) {
        why = "no pipe";
        return {};
    }
    const pid_t pid = ::fork();
    // The child sends its standard output into the pipe and runs the command with --csv and the
    // log; status 127 means exec failed.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(command.c_str(), command.c_str(), "--csv", log.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string csv;
    char chunk[4096];
    ssize_t got;
    // All output is read before waiting, so a child that fills the pipe cannot block the wait;
    // interrupted reads are retried.
    while ((got = ::read(out[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            csv.append(chunk, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The message holds the raw status that waitpid filled in, not the exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        why = command + " exited with status " + std::to_string(status);
    return csv;
}

std::string TeachAndRead(const LessonPlan& plan, const std::string& command,
                         const std::string& teachersLog) {
    const std::string replay = "; replay with ULMARIKA_LESSON_SEED=" + std::to_string(plan.seed);
    const Lesson lesson = RunLesson(plan);
    // The replay seed goes with lesson failures and CSV mismatches; a failure to run the command
    // is returned as it stands.
    if (!lesson.failure.empty())
        return lesson.failure + replay;
    std::string why;
    const std::string csv = ResultsCsv(command, teachersLog, why);
    if (!why.empty())
        return why;
    const LessonFigures figures = CheckLessonCsv(csv, plan, lesson.steps);
    std::printf("ULMARIKA_LESSON_SEED=%u: %d pupils, right %d / wrong %d / no count %d, %d rows\n",
                plan.seed, plan.pupils, figures.right, figures.wrong, figures.noCount,
                figures.rows);
    if (figures.right != plan.pupils)
        return figures.firstWrong + replay;
    if (figures.rows != plan.pupils)
        return std::to_string(figures.rows) + " rows for " + std::to_string(plan.pupils) +
               " pupils" + replay;
    return {};
}

const char* OrderName(LessonPlan::Order order) {
    return order == LessonPlan::Order::RegisterFirst ? "RegisterFirst" : "Spread";
}
