#include "platform/WriterProcess.h"

// A Windows lab keeps its log appended only by the system's rights; there is no writer.
WriterRun RunWriter(const std::vector<std::string>&) {
    return {};
}
