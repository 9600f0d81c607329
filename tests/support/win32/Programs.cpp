/*
 * Starts the tests' programs from the folder holding this test executable, with inheritable
 * handles as their standard streams, and waits up to a minute for them. RunProgram captures stdout
 * and stderr through files in the start folder. RunProgramOnConsole captures them through a
 * console it allocates and then reads back. LockHolder starts hold_log.exe over two pipes and
 * reads its first line to learn whether it holds the log. All three go through Start, which
 * retries a refused start.
 */
#include "tests/support/Programs.h"

#include "tests/support/FileBytes.h"
#include "tests/support/LockHolder.h"
#include "tests/support/win32/Programs.h"
#include "tests/support/win32/Utf16.h"

#include <optional>
#include <windows.h>

namespace {

// RunProgram, RunProgramOnConsole and the LockHolder destructor each wait at most this long before
// ending the child.
constexpr DWORD WaitLimitMs = 60000;
// Total CreateProcessW calls, 200 ms apart, so about 800 ms of sleeping in all before giving up.
constexpr int StartTries = 5;

std::wstring BesideThisProgram(const std::string& program) {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + Wide(program);
}

// The arguments are plain words and paths: quoted, with no quotes of their own.
std::wstring CommandLine(const std::wstring& program, const std::vector<std::string>& args) {
    // Each part is wrapped in double quotes so a path with spaces stays one argument; e.g.
    // C:\t\a.exe with args {x, y z} gives "C:\t\a.exe" "x" "y z".
    std::wstring line = L"\"" + program + L"\"";
    for (const std::string& arg : args)
        line += L" \"" + Wide(arg) + L"\"";
    return line;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
    // bInheritHandle TRUE lets the handle pass to a child started with inheritance on. Read and
    // write sharing keeps other opens of the same file from being refused.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Start(const std::wstring& program, const std::vector<std::string>& args, HANDLE in, HANDLE out,
           HANDLE err, const std::wstring& folder, PROCESS_INFORMATION& started) {
    // STARTF_USESTDHANDLES makes the child take in, out and err as its standard streams.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring line = CommandLine(program, args);
    // Under a loaded Wine a start is now and then refused outright; a few more tries tell
    // that from a program that cannot start, whose error is then the one kept.
    for (int attempt = 0;; ++attempt) {
        // Inheritance is on, so the child receives the three handles. An empty folder starts the
        // child in this process's current directory. line is passed as a mutable buffer because
        // CreateProcessW may write into it.
        if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder.empty() ? nullptr : folder.c_str(), &startup, &started))
            return true;
        // The last refusal returns false before Sleep, so GetLastError still holds
        // CreateProcessW's error for RunProgram to report.
        if (attempt == StartTries - 1)
            return false;
        ::Sleep(200);
    }
}

// $COLUMNS as the child gets it, the test's own back once the child has started.
class Columns {
public:
    // The test's own COLUMNS is saved only when it fits in 64 wide characters. When it is absent
    // or longer, it comes back as unset.
    explicit Columns(const std::optional<std::string>& columns) {
        wchar_t value[64];
        const DWORD length = ::GetEnvironmentVariableW(L"COLUMNS", value, 64);
        if (length > 0 && length < 64)
            saved_ = std::wstring(value, length);
        // With no requested value, COLUMNS is removed before the child copies the environment.
        Set(columns ? std::optional<std::wstring>(Wide(*columns)) : std::nullopt);
    }
    ~Columns() { Set(saved_); }

private:
    // A null value deletes the variable.
    static void Set(const std::optional<std::wstring>& value) {
        ::SetEnvironmentVariableW(L"COLUMNS", value ? value->c_str() : nullptr);
    }
    std::optional<std::wstring> saved_;
};

// What a console screen shows, row by row.
std::string ScreenText(HANDLE screen) {
    // Reads rows 0 through the cursor's row only, so rows below the last output are left out. Each
    // row is read at buffer width, cut to the count actually read and stripped of trailing spaces.
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(screen, &info))
        return {};
    std::string text;
    const SHORT width = info.dwSize.X;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(width), L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(screen, line.data(), width, COORD{0, row}, &read);
        line.resize(read);
        // For an all-space row, find_last_not_of gives npos, + 1 wraps to 0, and the row becomes
        // empty.
        line.erase(line.find_last_not_of(L' ') + 1);
        text += Utf8(line) + "\n";
    }
    return text;
}

} // namespace

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const ProgramStart& start) {
    const std::string& folder = start.folder;
    const std::string outPath = start.stdoutPath.empty() ? folder + "/.out" : start.stdoutPath;
    const std::string errPath = folder + "/.err";
    // Standard input is the NUL device, so a child that reads it gets end of file at once.
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    ProgramOutcome outcome;
    PROCESS_INFORMATION started{};
    bool running = false;
    {
        // Columns lives only in this block, so COLUMNS is changed just while CreateProcessW copies
        // it into the child.
        const Columns columns(start.columns);
        running = Start(BesideThisProgram(program), args, in, out, err, Wide(folder), started);
    }
    // Read right away, before later calls can overwrite the last error.
    const DWORD startError = running ? 0 : ::GetLastError();
    if (running) {
        DWORD code = 0;
        // On a timeout or a failed exit-code read, the child is ended and exit keeps the value
        // ProgramOutcome starts with.
        if (::WaitForSingleObject(started.hProcess, WaitLimitMs) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(started.hProcess, &code))
            outcome.exit = static_cast<int>(code);
        else
            ::TerminateProcess(started.hProcess, 1);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
    // Closed before reading and deleting, since they were opened without delete sharing and
    // DeleteFileW would be refused while they stay open.
    for (const HANDLE handle : {in, out, err})
        ::CloseHandle(handle);
    if (start.stdoutPath.empty()) {
        outcome.out = ReadBytes(outPath);
        ::DeleteFileW(Wide(outPath).c_str());
    }
    outcome.err = ReadBytes(errPath);
    ::DeleteFileW(Wide(errPath).c_str());
    // A failed start replaces whatever stderr held with the program name and the Win32 error
    // number.
    if (!running)
        outcome.err = program + " did not start: error " + std::to_string(startError);
    return outcome;
}

std::string RunProgramOnConsole(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder) {
    // A console window of its own: a process started from a POSIX shell under Wine has none
    // that shows anything.
    ::FreeConsole();
    // AllocConsole fails while the process still has a console, hence the FreeConsole before it.
    if (!::AllocConsole())
        return "no console";
    // CONOUT$ is the new console's active screen buffer; opened inheritable, it serves as both the
    // child's stdout and stderr.
    const HANDLE screen = InheritableFile(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (screen == INVALID_HANDLE_VALUE)
        return "no console screen";
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    PROCESS_INFORMATION started{};
    // Stays this way when Start fails; after a timeout the screen is not read and the text is left
    // unchanged.
    std::string text = "not started";
    if (Start(BesideThisProgram(program), args, in, screen, screen, Wide(folder), started)) {
        if (::WaitForSingleObject(started.hProcess, WaitLimitMs) == WAIT_OBJECT_0)
            text = ScreenText(screen);
        else
            ::TerminateProcess(started.hProcess, 1);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
    ::CloseHandle(in);
    ::CloseHandle(screen);
    return text;
}

// A null handle in either field means there is nothing to close or wait for.
struct LockHolder::Process {
    HANDLE process = nullptr;
    HANDLE input = nullptr; // closing it is hold_log's end of input
};

namespace {

// The first line of what the program says, up to its line break (CR LF here) or its end.
std::string FirstLine(HANDLE from) {
    std::string line;
    char byte = 0;
    DWORD got = 0;
    // Reads one byte at a time so nothing past the first line is consumed; a failed read or the
    // pipe's end closes the line too.
    while (::ReadFile(from, &byte, 1, &got, nullptr) && got == 1 && byte != '\n')
        line += byte;
    // Lines end in CR LF here, so the CR left before the LF is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

LockHolder::LockHolder(const std::string& path, std::optional<std::chrono::milliseconds> holdFor)
    : process_(std::make_unique<Process>()) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, input = nullptr, report = nullptr, childOut = nullptr;
    // When a pipe cannot be made, the constructor returns with no handles stored, holding_ is
    // never set, and the destructor has nothing to close.
    if (!::CreatePipe(&childIn, &input, &inherit, 0))
        return;
    if (!::CreatePipe(&report, &childOut, &inherit, 0)) {
        ::CloseHandle(childIn);
        ::CloseHandle(input);
        return;
    }
    // The test's own ends stay out of the child, so closing input is the child's end of file.
    ::SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0);
    // hold_log gets the log path and, when holdFor is given, the milliseconds; e.g. 250 ms gives
    // {path, "250"}.
    std::vector<std::string> args{path};
    if (holdFor)
        args.push_back(std::to_string(holdFor->count()));
    PROCESS_INFORMATION started{};
    // The child writes its errors to this test's own stderr and starts in the current directory.
    const bool running = Start(BesideThisProgram("hold_log.exe"), args, childIn, childOut,
                               ::GetStdHandle(STD_ERROR_HANDLE), L"", started);
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    // The write end is kept even when the start failed, so the destructor closes it either way.
    process_->input = input;
    if (running) {
        ::CloseHandle(started.hThread);
        process_->process = started.hProcess;
        // Blocks until hold_log prints a line or its output closes; the parent's copy of childOut
        // is already closed, so a child that exits ends the read. holding_ is set only when the
        // line is exactly "holding".
        holding_ = FirstLine(report) == "holding";
    }
    ::CloseHandle(report);
}

// Closing input first gives hold_log its end of input before the wait; a child still running after
// a minute is ended.
LockHolder::~LockHolder() {
    if (process_->input)
        ::CloseHandle(process_->input);
    if (process_->process) {
        if (::WaitForSingleObject(process_->process, WaitLimitMs) != WAIT_OBJECT_0)
            ::TerminateProcess(process_->process, 1);
        ::CloseHandle(process_->process);
    }
}
