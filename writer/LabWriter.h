#pragma once

#include <string>
#include <vector>

// The lab's writer: the only program that writes a lab's log, set-group-ID to a group of its
// own that alone may write the log's folder. It appends a participant's head, or a count to
// this run's record (the head written again where the log no longer ends with that record),
// and answers with one line:
//
//     nolab           no lab is set up here: the caller writes its own log
//     ok TOKEN        written; TOKEN names the log's end after this write, for the next finish
//     error CODE      the failure's code, as the log's own operations report it
//
// The log's folder comes only from the setting at settingPath; the group's right is given up
// as soon as the log is open. A problem the administrator must mend goes to the error output.
std::string ServeLabRequest(const std::string& settingPath, const std::vector<std::string>& args);

// The codes of the writer's own refusals: an unsafe setting, folder or log is refused access;
// a request it does not take is an invalid parameter, as Windows calls it.
namespace LabCode {
inline constexpr int Refused = 5;
inline constexpr int InvalidRequest = 87;
} // namespace LabCode
