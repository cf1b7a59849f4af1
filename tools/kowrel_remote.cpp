// Talks to a running Kowrel from outside, for ./run:
//   kowrel-remote [--desktop NAME] wait [seconds]  waits until the panel is visible (exit 0), or fails (1)
//   kowrel-remote [--desktop NAME] exit            sends the panel its exit command (0 when it was there)
//   kowrel-remote [--desktop NAME] pid             prints the id of the process that shows the panel
//   kowrel-remote [--desktop NAME] command ID      posts the panel the command ID (a menu item)
//   kowrel-remote [--desktop NAME] click ID        clicks the button ID of the settings dialog
//   kowrel-remote [--desktop NAME] press X Y       moves the mouse to (X, Y) and presses the left button
//   kowrel-remote [--desktop NAME] move X Y        moves the mouse to (X, Y)
//   kowrel-remote [--desktop NAME] release         releases the left button
//   kowrel-remote [--desktop NAME] key VK          presses and releases the virtual key VK (a number)
//   kowrel-remote [--desktop NAME] picture X Y S   shows a black triangle on white at (X, Y) for S seconds
//   kowrel-remote [--desktop NAME] drawing X Y S   shows a drawing of a triangle and a circle at (X, Y)
//                                                  for S seconds: its corners at (X, Y) plus (110, 160),
//                                                  (560, 180) and (300, 530)
//   kowrel-remote [--desktop NAME] drag X0 Y0 X1 Y1 ...  drags with the left button from each first point
//                                                        to its second
//   kowrel-remote [--desktop NAME] at X Y          prints the window the mouse would reach at (X, Y)
//   kowrel-remote [--desktop NAME] windows         prints the shown top-level windows, front first, and
//                                                  Kowrel's active and capture windows
//   kowrel-remote [--desktop NAME] close CLASS     asks the shown top-level window of class CLASS to close
//                                                  (0 when there was one)
//   kowrel-remote [--desktop NAME] save PATH       "Save picture...": types PATH into Kowrel's save
//                                                  dialog and presses its Save button
// --desktop looks on a named desktop, such as a Wine virtual desktop.
#include <windows.h>
#include <wchar.h>
#include "app/panel_identity.h"

namespace {

const int kExitCommand = 106;
const int kSavePictureCommand = 32811;
const int kFileNameCombo = 0x47c;    // the file dialog's name field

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

// Something to measure for the screenshots: a filled triangle in a plain window.
LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(NULL_PEN));
        const POINT corners[3] = {{40, 40}, {330, 90}, {120, 320}};
        Polygon(dc, corners, 3);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A drawing to fit the triangle and its circles to: a pale triangle with dark sides and a circle.
LRESULT CALLBACK DrawingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH fill = CreateSolidBrush(RGB(200, 220, 238));
        HPEN side = CreatePen(PS_SOLID, 3, RGB(40, 60, 120));
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        HGDIOBJ oldPen = SelectObject(dc, side);
        const POINT corners[3] = {{110, 160}, {560, 180}, {300, 530}};
        Polygon(dc, corners, 3);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, 240, 230, 380, 370);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(fill);
        DeleteObject(side);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int ShowPicture(int x, int y, int seconds, bool drawing)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = drawing ? DrawingProc : PictureProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = drawing ? L"KowrelDrawing" : L"KowrelPicture";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                  x, y, drawing ? 700 : 420, drawing ? 640 : 360, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!window) {
        return 1;
    }
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    DestroyWindow(window);
    return 0;
}

void LeftButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
}

// A real mouse input at (x, y): a move, with the given buttons.
void MouseAt(int x, int y, DWORD buttons)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof(input));
}

// A real mouse move, so that a window holding the capture hears of it.
void MoveMouse(int x, int y)
{
    MouseAt(x, y, 0);
    SetCursorPos(x, y);
    Sleep(100);    // the window system takes the input before this process ends
}

// Drags with the left button from one point to another, as a hand does.
int Drag(int x0, int y0, int x1, int y1)
{
    MoveMouse(x0, y0);
    Sleep(200);
    MouseAt(x0, y0, MOUSEEVENTF_LEFTDOWN);
    Sleep(200);
    for (int i = 1; i <= 10; ++i) {
        MoveMouse(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
    }
    Sleep(200);
    MouseAt(x1, y1, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    return 0;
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
            HWND panel = FindPanel(0);
            if (panel && IsWindowVisible(panel)) {
                return 0;
            }
            Sleep(50);
        }
        return 1;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"command") == 0) {
        HWND panel = FindPanel(0);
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
        const int x = _wtoi(argv[at + 1]);
        const int y = _wtoi(argv[at + 2]);
        MoveMouse(x, y);
        if (wcscmp(argv[at], L"press") == 0) {
            // The press carries its own place. A crossing event that another process reports
            // late can set the window system's cursor back to where it was before the move,
            // and a bare press would land there.
            MouseAt(x, y, MOUSEEVENTF_LEFTDOWN);
        }
        return 0;
    }
    if (argc > at && wcscmp(argv[at], L"release") == 0) {
        LeftButton(MOUSEEVENTF_LEFTUP);
        return 0;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"key") == 0) {
        const WORD vk = static_cast<WORD>(_wtoi(argv[at + 1]));
        INPUT keys[2] = {};
        for (int i = 0; i < 2; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = vk;
            keys[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
            keys[i].ki.dwFlags = (vk >= VK_PRIOR && vk <= VK_DOWN ? KEYEVENTF_EXTENDEDKEY : 0) |
                                 (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        return SendInput(2, keys, sizeof(INPUT)) == 2 ? 0 : 1;
    }
    if (argc > at + 3 && (wcscmp(argv[at], L"picture") == 0 || wcscmp(argv[at], L"drawing") == 0)) {
        return ShowPicture(_wtoi(argv[at + 1]), _wtoi(argv[at + 2]), _wtoi(argv[at + 3]),
                           wcscmp(argv[at], L"drawing") == 0);
    }
    if (argc > at + 4 && wcscmp(argv[at], L"drag") == 0) {
        for (int i = at + 1; i + 3 < argc; i += 4) {
            Drag(_wtoi(argv[i]), _wtoi(argv[i + 1]), _wtoi(argv[i + 2]), _wtoi(argv[i + 3]));
        }
        return 0;
    }
    if (argc > at + 2 && wcscmp(argv[at], L"at") == 0) {
        const POINT p = {_wtoi(argv[at + 1]), _wtoi(argv[at + 2])};
        HWND w = WindowFromPoint(p);
        wchar_t name[64] = L"";
        GetClassNameW(w, name, 64);
        wprintf(L"at %ld,%ld: %p %ls\n", p.x, p.y, static_cast<void*>(w), name);
        return 0;
    }
    if (argc > at && wcscmp(argv[at], L"windows") == 0) {
        // The shown top-level windows, front first: class, place, extended style.
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            if (!IsWindowVisible(w)) {
                continue;
            }
            wchar_t name[64] = L"";
            GetClassNameW(w, name, 64);
            RECT r = {};
            GetWindowRect(w, &r);
            wprintf(L"%p %ls %ld,%ld %ldx%ld ex=%08lx\n", static_cast<void*>(w), name, r.left, r.top,
                    r.right - r.left, r.bottom - r.top, static_cast<unsigned long>(GetWindowLongPtrW(w, GWL_EXSTYLE)));
        }
        HWND panel = FindPanel(0);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        if (panel && GetGUIThreadInfo(GetWindowThreadProcessId(panel, nullptr), &info)) {
            wprintf(L"Kowrel: active %p capture %p; foreground %p\n", static_cast<void*>(info.hwndActive),
                    static_cast<void*>(info.hwndCapture), static_cast<void*>(GetForegroundWindow()));
        }
        return 0;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"close") == 0) {
        HWND window = FindWindowW(argv[at + 1], nullptr);
        if (!window || !IsWindowVisible(window)) {
            return 1;
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (argc > at + 1 && wcscmp(argv[at], L"save") == 0) {
        HWND panel = FindPanel(0);
        if (!panel) {
            return 1;
        }
        PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kSavePictureCommand, 0), 0);
        // The save dialog: a dialog of Kowrel's owned by the panel, with the file dialog's name field.
        for (int i = 0; i < 200; ++i) {
            for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
                HWND name = GetDlgItem(w, kFileNameCombo);
                if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == panel && name) {
                    Sleep(300);
                    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[at + 1]));
                    PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, IDOK)));
                    return 0;
                }
            }
            Sleep(50);
        }
        return 1;
    }
    if (argc > at && wcscmp(argv[at], L"pid") == 0) {
        HWND panel = FindPanel(0);
        DWORD pid = 0;
        if (!panel || !GetWindowThreadProcessId(panel, &pid)) {
            return 1;
        }
        wprintf(L"%lu\n", static_cast<unsigned long>(pid));
        return 0;
    }
    if (argc > at && wcscmp(argv[at], L"exit") == 0) {
        HWND panel = FindPanel(0);
        if (!panel) {
            return 1;
        }
        PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
        return 0;
    }
    return 2;
}
