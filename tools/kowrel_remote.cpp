// Talks to a running Kowrel from outside, for ./run:
//   kowrel-remote wait [seconds]   waits until the panel is visible (exit 0), or fails (exit 1)
//   kowrel-remote exit             sends the panel its exit command (exit 0 when it was there)
#include <windows.h>
#include <wchar.h>

namespace {

HWND FindPanel()
{
    return FindWindowW(L"#32770", L"Kowrel");
}

const int kExitCommand = 106;

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && wcscmp(argv[1], L"wait") == 0) {
        const int seconds = argc >= 3 ? _wtoi(argv[2]) : 20;
        for (int i = 0; i < seconds * 20; ++i) {
            HWND panel = FindPanel();
            if (panel && IsWindowVisible(panel)) {
                return 0;
            }
            Sleep(50);
        }
        return 1;
    }
    if (argc >= 2 && wcscmp(argv[1], L"exit") == 0) {
        HWND panel = FindPanel();
        if (!panel) {
            return 1;
        }
        PostMessageW(panel, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
        return 0;
    }
    return 2;
}
