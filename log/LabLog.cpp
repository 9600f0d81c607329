/*
 * Runs the lab's writer program for each registration and finish, and turns its answer into an
 * outcome or an EInOutError. The names and the writer's last token live in the file-wide ThisRun,
 * which a finish sends back with its count. Once the writer is missing or answers nolab, both
 * calls return NoLab without running it, until ForgetLabRecord.
 */
#include "log/LabLog.h"

#include "platform/EInOutError.h"
#include "platform/WriterProcess.h"

#include <charconv>
#include <utility>

namespace {

struct LabRecord {
    std::string surname;
    std::string firstName;
    std::string token; // the writer's, after this run's last write that went through
    // Once a step found no lab, the run writes its own log: asked once, not at every step.
    bool noLab = false;
};

LabRecord ThisRun;

LabOutcome Outcome(const WriterRun& run, std::string& token) {
    if (run.state == WriterRun::State::NotInstalled || run.answer == "nolab") {
        ThisRun.noLab = true;
        return LabOutcome::NoLab;
    }
    if (run.state == WriterRun::State::Failed)
        throw EInOutError(run.code);
    if (run.answer.rfind("ok ", 0) == 0) {
        token = run.answer.substr(3);
        return LabOutcome::Written;
    }
    int code = 0;
    const std::string_view answer = run.answer;
    constexpr std::string_view error = "error ";
    // Only "error " followed by nothing but digits, naming a nonzero code, raises that code. So
    // "error 5" raises 5, while "error 5x" and "error 0" fall through to the last throw.
    if (answer.substr(0, error.size()) == error) {
        const auto digits = answer.substr(error.size());
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size() && code != 0)
            throw EInOutError(code);
    }
    // An answer the writer never gives: not this program's writer.
    throw EInOutError(87);
}

} // namespace

LabOutcome LabOpenHeader(const std::string& surname, const std::string& firstName) {
    if (ThisRun.noLab)
        return LabOutcome::NoLab;
    // The same names keep the earlier token, so a finish after a retried registration still sends
    // it.
    if (surname != ThisRun.surname || firstName != ThisRun.firstName)
        ThisRun = {surname, firstName, {}, false};
    std::string token;
    const LabOutcome outcome = Outcome(RunWriter({"head", surname, firstName}), token);
    if (outcome == LabOutcome::Written)
        ThisRun.token = std::move(token);
    return outcome;
}

LabOutcome LabAppendScore(std::int32_t count) {
    if (ThisRun.noLab)
        return LabOutcome::NoLab;
    std::vector<std::string> args = {"score", ThisRun.surname, ThisRun.firstName,
                                     std::to_string(count)};
    if (!ThisRun.token.empty() && ThisRun.token != "-")
        args.push_back(ThisRun.token);
    std::string token;
    const LabOutcome outcome = Outcome(RunWriter(args), token);
    if (outcome == LabOutcome::Written)
        ThisRun.token = std::move(token);
    return outcome;
}

void ForgetLabRecord() {
    ThisRun = {};
}
