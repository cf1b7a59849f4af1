// Talks to a running Kowrel from outside, for ./run:
//   kowrel-remote [--desktop NAME] wait [seconds]  waits until the panel is visible (exit 0), or fails (1)
//   kowrel-remote [--desktop NAME] exit            sends the panel its exit command (0 when it was there)
//   kowrel-remote [--desktop NAME] command ID      posts the panel the command ID (a menu item)
//   kowrel-remote [--desktop NAME] click ID        clicks the button ID of the settings dialog
//   kowrel-remote [--desktop NAME] press X Y       moves the mouse to (X, Y) and presses the left button
//   kowrel-remote [--desktop NAME] move X Y        moves the mouse to (X, Y)
//   kowrel-remote [--desktop NAME] release         releases the left button
// --desktop looks on a named desktop, such as a Wine virtual desktop.
#include <windows.h>
#include <wchar.h>

namespace {

const int kExitCommand = 106;

HWND FindPanel()
{
    return FindWindowW(L"#32770", L"Kowrel");
}

struct CFind {
    int id;
    HWND found;
};

BOOL CALLBACK FindControl(HWND window, LPARAM data)
{
    CFind* find = reinterpret_cast<CFind*>(data);
    if (GetDlgCtrlID(window) == find->id && IsWindowVisible(window)) {
        find->found = window;
        return FALSE;
    }
    return TRUE;
}

// A button of the settings dialog, on the frame or on the page shown.
HWND FindSettingsButton(int id)
{
    HWND frame = FindWindowW(L"#32770", L"\u8a2d\u5b9a - Kowrel");    // 設定 - Kowrel
    if (!frame) {
        return nullptr;
    }
    CFind find = {id, nullptr};
    EnumChildWindows(frame, FindControl, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

void LeftButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
}

// A real mouse move, so that a window holding the capture hears of it.
void MoveMouse(int x, int y)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    SetCursorPos(x, y);
    Sleep(100);    // the window system takes the input before this process ends
}

} // namespace

// Attaches this thread to the named desktop, waiting up to the given time for it to appear.
bool UseDesktop(const wchar_t* name, int seconds)
{
    for (int i = 0; i <= seconds * 20; ++i) {
        HDESK desktop = OpenDesktopW(name, 0, FALSE, GENERIC_ALL);
        if (desktop) {
            return SetThreadDesktop(desktop) != FALSE;
        }
        Sleep(50);
    }
    return false;
}

int wmain(int argc, wchar_t** argv)
{
    int at = 1;
    const wchar_t* desktop = nullptr;
    if (argc >= at + 2 && wcscmp(argv[at], L"--desktop") == 0) {
        desktop = argv[at + 1];
        at += 2;
    }
    const bool wait = argc > at && wcscmp(argv[at], L"wait") == 0;
    const int seconds = wait && argc > at + 1 ? _wtoi(argv[at + 1]) : 20;
    if (desktop && !UseDesktop(desktop, wait ? seconds : 0)) {
        return 3;
    }
    if (wait) {
        for (int i = 0; i < seconds * 20; ++i) {
            HWND panel = FindPanel();
            if (panel && IsWindowVisible(panel)) {
                return 0;
            }
            Sleep(50);
        }
        return 1;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"command") == 0) {
        HWND panel = FindPanel();
        if (!panel) {
            return 1;
        }
        PostMessageW(panel, WM_COMMAND, MAKEWPARAM(_wtoi(argv[at + 1]), 0), 0);
        return 0;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"click") == 0) {
        HWND button = FindSettingsButton(_wtoi(argv[at + 1]));
        if (!button) {
            return 1;
        }
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (argc > at + 2 && (wcscmp(argv[at], L"press") == 0 || wcscmp(argv[at], L"move") == 0)) {
        MoveMouse(_wtoi(argv[at + 1]), _wtoi(argv[at + 2]));
        if (wcscmp(argv[at], L"press") == 0) {
            LeftButton(MOUSEEVENTF_LEFTDOWN);
        }
        return 0;
    }
    if (argc > at && wcscmp(argv[at], L"release") == 0) {
        LeftButton(MOUSEEVENTF_LEFTUP);
        return 0;
    }
    if (argc > at && wcscmp(argv[at], L"exit") == 0) {
        HWND panel = FindPanel();
        if (!panel) {
            return 1;
        }
        PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
        return 0;
    }
    return 2;
}
