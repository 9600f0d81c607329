#include "log/ResultLog.h"

TextFile LogFile;

void OpenHeader(const std::string& path, const std::string& surname, const std::string& firstName) {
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
}

void AppendScore(const std::string& path, std::int32_t count) {
    if (path.empty())
        return;
    LogFile.Assign(path);
    LogFile.Append();
    LogFile.Check();
    LogFile.WriteInteger(count);
    LogFile.Check();
    LogFile.Close();
    LogFile.Check();
}
