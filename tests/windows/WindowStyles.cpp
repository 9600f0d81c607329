// window_styles.exe PROGRAM.exe: one line for each visible top-level window of the running
// processes of that program file, in UTF-8: its caption, then the styles that make its frame as
// Windows draws it, read back from the window itself, and whether Windows' shell gives it a
// task-bar button (visible and WS_EX_APPWINDOW, or neither a tool window nor owned:
// learn.microsoft.com/windows/win32/shell/taskbar, "Managing Taskbar Buttons").
//
//   "Введите данные": WS_CAPTION WS_SYSMENU WS_DLGFRAME | WS_EX_TOOLWINDOW WS_EX_APPWINDOW | task
//   bar
#include "tests/support/win32/Utf16.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

std::wstring wanted;

bool OfWantedProgram(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!handle)
        return false;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    const bool named = ::QueryFullProcessImageNameW(handle, 0, path, &length);
    ::CloseHandle(handle);
    if (!named)
        return false;
    const std::wstring image(path, length);
    const std::wstring file = image.substr(image.find_last_of(L"\\/") + 1);
    return ::lstrcmpiW(file.c_str(), wanted.c_str()) == 0;
}

std::string Styles(HWND window) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    const struct {
        DWORD bits;
        const char* name;
    } styles[] = {{WS_CAPTION, "WS_CAPTION"},         {WS_SYSMENU, "WS_SYSMENU"},
                  {WS_THICKFRAME, "WS_THICKFRAME"},   {WS_DLGFRAME, "WS_DLGFRAME"},
                  {WS_MINIMIZEBOX, "WS_MINIMIZEBOX"}, {WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"}},
      exStyles[] = {{WS_EX_TOOLWINDOW, "WS_EX_TOOLWINDOW"},
                    {WS_EX_APPWINDOW, "WS_EX_APPWINDOW"},
                    {WS_EX_DLGMODALFRAME, "WS_EX_DLGMODALFRAME"}};
    std::string text;
    for (const auto& named : styles)
        if ((style & named.bits) == named.bits)
            text += std::string(" ") + named.name;
    text += " |";
    for (const auto& named : exStyles)
        if (exStyle & named.bits)
            text += std::string(" ") + named.name;
    const bool owned = ::GetWindow(window, GW_OWNER) != nullptr;
    const bool taskBar = (exStyle & WS_EX_APPWINDOW) || (!(exStyle & WS_EX_TOOLWINDOW) && !owned);
    text += taskBar ? " | task bar" : " | no task bar";
    return text;
}

BOOL CALLBACK Print(HWND window, LPARAM) {
    if (!::IsWindowVisible(window) || !OfWantedProgram(window))
        return TRUE;
    wchar_t caption[256];
    const int length = ::GetWindowTextW(window, caption, 256);
    std::printf("\"%s\":%s\n", Utf8({caption, static_cast<std::size_t>(length)}).c_str(),
                Styles(window).c_str());
    return TRUE;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args || count != 2)
        return 2;
    wanted = args[1];
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::EnumWindows(Print, 0);
    std::fflush(stdout);
    return 0;
}
