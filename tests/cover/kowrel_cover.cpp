// Another program for the tests: a plain white top-level window at a given place, shown and
// activated after Kowrel's, as a user's other program would be. Ends when closed, or after a minute.
// With "inactive" it is shown without being activated, as a notification or a video that another
// program puts up while the user works in Kowrel.
// Usage: kowrel_cover.exe X Y WIDTH HEIGHT [inactive]
// Its title tells the tests what reached it: "Kowrel test cover" at first, then
// "clicked N at X,Y" after the N-th left press (X, Y on the screen). Posted WM_APP_MENU with a
// screen point opens its context menu there, as a right click would.
#include <windows.h>
#include <stdlib.h>
#include <wchar.h>

namespace {

const UINT_PTR kEndTimer = 1;
const UINT WM_APP_MENU = WM_APP + 1;
int g_clicks = 0;

void OpenMenu(HWND window, int x, int y)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        return;
    }
    AppendMenuW(menu, MF_STRING, 101, L"Cut");
    AppendMenuW(menu, MF_STRING, 102, L"Copy");
    AppendMenuW(menu, MF_STRING, 103, L"Paste");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 104, L"Select all");
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &p);
        wchar_t title[64];
        swprintf_s(title, 64, L"clicked %d at %ld,%ld", ++g_clicks, p.x, p.y);
        SetWindowTextW(window, title);
        return 0;
    }
    case WM_APP_MENU:
        OpenMenu(window, static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int place[4] = {100, 100, 400, 300};
    for (int i = 0; i < 4 && i + 1 < __argc; ++i) {
        place[i] = _wtoi(__wargv[i + 1]);
    }
    const bool inactive = __argc > 5 && lstrcmpW(__wargv[5], L"inactive") == 0;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CoverProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.lpszClassName = L"KowrelTestCover";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Kowrel test cover", WS_OVERLAPPEDWINDOW, place[0],
                                  place[1], place[2], place[3], nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    ShowWindow(window, inactive ? SW_SHOWNOACTIVATE : SW_SHOW);
    UpdateWindow(window);
    if (!inactive) {
        SetForegroundWindow(window);
    }
    SetTimer(window, kEndTimer, 60000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
