/*
 * Runs a test program in a forked child, with stdout sent to start.stdoutPath or a .out file and
 * stderr to .err in start.folder. It waits for the child and gives back what those files held and
 * its exit status.
 */
#include "tests/support/Programs.h"

#include "tests/support/FileBytes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const ProgramStart& start) {
    const std::string outPath = start.folder + "/.out", errPath = start.folder + "/.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string target = start.stdoutPath.empty() ? outPath : start.stdoutPath;
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Failing to open either file, redirect a stream or enter the folder ends the child with
        // 127, the same code a failed execv gives.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(start.folder.c_str()) != 0)
            ::_exit(127);
        ::setenv("LC_ALL", "C", 1);
        // COLUMNS is set from start.columns or removed, so the child never inherits the test's
        // terminal width.
        if (start.columns)
            ::setenv("COLUMNS", start.columns->c_str(), 1);
        else
            ::unsetenv("COLUMNS");
        // A program that hangs is ended.
        ::alarm(60);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // When stdout went to the caller's own file, that file is left alone and out stays empty.
    ProgramOutcome outcome{start.stdoutPath.empty() ? ReadBytes(outPath) : "", ReadBytes(errPath),
                           -1};
    // A child ended by a signal, such as SIGALRM from the 60-second alarm, leaves exit at -1.
    if (WIFEXITED(status))
        outcome.exit = WEXITSTATUS(status);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return outcome;
}
