/*
 * Starts kowrel_cover.exe from the test program's own folder, with place and size on its command
 * line, and ends it in the destructor. A failed start leaves the handles null, and the destructor
 * then does nothing. Window searches anew at each call, since the process shows its window in its
 * own time.
 */
#include "support/other_program.h"
#include <string>

COtherProgram::COtherProgram(int x, int y, int width, int height, bool inactive) : process()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path, n);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"kowrel_cover.exe";
    std::wstring command = L"\"" + exe + L"\" " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" " +
                           std::to_wstring(width) + L" " + std::to_wstring(height) + (inactive ? L" inactive" : L"");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        process = PROCESS_INFORMATION();
    }
}

COtherProgram::~COtherProgram()
{
    if (process.hProcess) {
        HWND window = Window();
        if (window) {
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        // Asked to close first; after three seconds it is ended by force.
        if (WaitForSingleObject(process.hProcess, 3000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

HWND COtherProgram::Window() const
{
    HWND window = FindWindowW(L"KowrelTestCover", nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}
