#include "log/ResultLog.h"

#include "log/LabLog.h"
#include "log/OwnRecord.h"

TextFile LogFile;

namespace {

OwnRecord ThisRun;

} // namespace

void ForgetOwnRecord() {
    ThisRun.Forget();
    ForgetLabRecord();
}

void OpenHeader(const std::string& path, const std::string& surname, const std::string& firstName) {
    ThisRun.Registering(surname, firstName);
    if (LabOpenHeader(surname, firstName) == LabOutcome::Written)
        return;
    LogFile.Assign(path);
    if (!FileExists(path)) {
        LogFile.Rewrite();
        LogFile.Check();
        LogFile.Close();
        LogFile.Check();
    }
    LogFile.Append();
    LogFile.Check();
    LogFile.WriteLineBreak();
    LogFile.Check();
    // One check for the four pieces: a failed block write does not stop the later pieces
    // from going into the buffer.
    LogFile.WriteText(surname);
    LogFile.WriteText(" ");
    LogFile.WriteText(firstName);
    LogFile.WriteText(" ");
    LogFile.Check();
    LogFile.Close();
    LogFile.Check();
    ThisRun.Wrote(LogFile.EndFound(), ThisRun.Head());
}

void AppendScore(const std::string& path, std::int32_t count) {
    if (path.empty())
        return;
    if (LabAppendScore(count) == LabOutcome::Written)
        return;
    LogFile.Assign(path);
    LogFile.Append();
    LogFile.Check();
    // Where another copy has written since, the digits go on a record of this run's own.
    const std::string_view head = ThisRun.HeadBefore(LogFile.EndFound());
    LogFile.WriteText(head);
    LogFile.WriteInteger(count);
    LogFile.Check();
    LogFile.Close();
    LogFile.Check();
    ThisRun.Wrote(LogFile.EndFound(), std::string(head) + std::to_string(count));
}
