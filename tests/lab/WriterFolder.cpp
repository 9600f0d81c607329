/*
 * Builds a lab inside a TempDrive: a setting file under etc names the class folder, which is owned
 * by root and the effective group with mode 02770, and Ask hands each request and that setting's
 * path to ServeLabRequest.
 */
#include "tests/lab/WriterFolder.h"

#include "tests/support/FileBytes.h"
#include "writer/LabWriter.h"

#include <sys/stat.h>
#include <unistd.h>

WriterFolder::WriterFolder() {
    const std::string etc = drive_.Root() + "/etc";
    folder_ = drive_.Root() + "/class";
    setting_ = etc + "/lab.conf";
    ::mkdir(etc.c_str(), 0755);
    ::mkdir(folder_.c_str(), 0770);
    ::chown(folder_.c_str(), 0, ::getegid());
    ::chmod(folder_.c_str(), 02770);
    WriteBytes(setting_, "# the tests' lab\nfolder=" + folder_ + "\n");
    ::chmod(setting_.c_str(), 0644);
}

std::string WriterFolder::Ask(const std::vector<std::string>& args) const {
    return ServeLabRequest(setting_, args);
}

std::string TokenOf(const std::string& answer) {
    // Drops the "ok " prefix and the answer's last byte, so "ok T\n" gives "T"; any answer not
    // starting with "ok " gives an empty string.
    return answer.rfind("ok ", 0) == 0 ? answer.substr(3, answer.size() - 4) : std::string();
}
