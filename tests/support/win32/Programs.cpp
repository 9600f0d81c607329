#include "tests/support/win32/Programs.h"

#include "tests/support/FileBytes.h"
#include "tests/support/win32/Utf16.h"

#include <windows.h>

namespace {

constexpr DWORD WaitLimitMs = 30000;

std::wstring BesideThisProgram(const std::string& program) {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + Wide(program);
}

// The arguments are plain words and paths: quoted, with no quotes of their own.
std::wstring CommandLine(const std::wstring& program, const std::vector<std::string>& args) {
    std::wstring line = L"\"" + program + L"\"";
    for (const std::string& arg : args)
        line += L" \"" + Wide(arg) + L"\"";
    return line;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Start(const std::wstring& program, const std::vector<std::string>& args, HANDLE in, HANDLE out,
           HANDLE err, const std::wstring& folder, PROCESS_INFORMATION& started) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring line = CommandLine(program, args);
    return ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, &started);
}

} // namespace

ProgramOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder) {
    const std::string outPath = folder + "/.out", errPath = folder + "/.err";
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    ProgramOutcome outcome;
    PROCESS_INFORMATION started{};
    if (Start(BesideThisProgram(program), args, in, out, err, Wide(folder), started)) {
        DWORD code = 0;
        if (::WaitForSingleObject(started.hProcess, WaitLimitMs) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(started.hProcess, &code))
            outcome.exit = static_cast<int>(code);
        else
            ::TerminateProcess(started.hProcess, 1);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
    for (const HANDLE handle : {in, out, err})
        ::CloseHandle(handle);
    outcome.out = ReadBytes(outPath);
    outcome.err = ReadBytes(errPath);
    ::DeleteFileW(Wide(outPath).c_str());
    ::DeleteFileW(Wide(errPath).c_str());
    return outcome;
}

namespace {

// What a console screen shows, row by row.
std::string ScreenText(HANDLE screen) {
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
        line.erase(line.find_last_not_of(L' ') + 1);
        text += Utf8(line) + "\n";
    }
    return text;
}

} // namespace

std::string RunProgramOnConsole(const std::string& program, const std::vector<std::string>& args,
                                const std::string& folder) {
    // A console window of its own: a process started from a POSIX shell under Wine has none
    // that shows anything.
    ::FreeConsole();
    if (!::AllocConsole())
        return "no console";
    const HANDLE screen = InheritableFile(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (screen == INVALID_HANDLE_VALUE)
        return "no console screen";
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    PROCESS_INFORMATION started{};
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

HeldLog::HeldLog(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, input = nullptr, report = nullptr, childOut = nullptr;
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
    PROCESS_INFORMATION started{};
    const bool running = Start(BesideThisProgram("hold_log.exe"), {path}, childIn, childOut,
                               ::GetStdHandle(STD_ERROR_HANDLE), L"", started);
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    input_ = input;
    if (running) {
        ::CloseHandle(started.hThread);
        process_ = started.hProcess;
        char answer = 0;
        DWORD got = 0;
        holding_ = ::ReadFile(report, &answer, 1, &got, nullptr) && got == 1 && answer == '1';
    }
    ::CloseHandle(report);
}

HeldLog::~HeldLog() {
    if (input_)
        ::CloseHandle(input_);
    if (process_) {
        if (::WaitForSingleObject(process_, WaitLimitMs) != WAIT_OBJECT_0)
            ::TerminateProcess(process_, 1);
        ::CloseHandle(process_);
    }
}
