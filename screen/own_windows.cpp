/*
 * Tells the program's own windows from others by walking up the owner chain, and lists them by
 * putting each top-level window of the calling thread to that same test.
 */
#include "screen/own_windows.h"
#include "core/view.h"

namespace {

BOOL CALLBACK CollectOwn(HWND window, LPARAM param)
{
    if (IsOwnWindow(window)) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
    return TRUE;
}

} // namespace

bool IsOwnWindow(HWND window)
{
    // Starts with the window itself, so a null window gives false, and unset handles cannot match
    // because w is not null here.
    for (HWND w = window; w; w = GetWindow(w, GW_OWNER)) {
        if (w == g_hPanel || w == g_hSettingsDlg) {
            return true;
        }
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->hwnd == w) {
                return true;
            }
        }
    }
    return false;
}

std::vector<HWND> OwnWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), CollectOwn, reinterpret_cast<LPARAM>(&windows));
    return windows;
}
