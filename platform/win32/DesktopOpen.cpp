#include "platform/DesktopOpen.h"

#include "platform/win32/WidePath.h"

#include <windows.h>

// The shell opens the file with the program registered for its type; the path is the one
// thing handed over, never a command line.
DesktopOpen OpenWithDesktop(const std::string& path) {
    DesktopOpen outcome;
    const std::wstring wide = WidePath(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = wide.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info))
        return outcome;
    const DWORD error = ::GetLastError();
    outcome.result = DesktopOpen::Result::OpenerFailed;
    outcome.exitStatus = static_cast<int>(error);
    return outcome;
}
