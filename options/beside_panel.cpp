/*
 * Measures the dialog, its visible owner and the owner's monitor, and moves the dialog only when
 * PlaceBeside gives a corner for it.
 */
#include "options/beside_panel.h"
#include "core/beside_place.h"
#include "options/dpi_follow.h"

void MoveBesideOwner(HWND dialog, HWND owner)
{
    if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) {
        return;
    }
    RECT panel;
    RECT window;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    if (!GetWindowRect(owner, &panel) || !GetWindowRect(dialog, &window) || !monitor ||
        !GetMonitorInfoW(monitor, &info)) {
        return;
    }
    const SIZE size = {window.right - window.left, window.bottom - window.top};
    POINT corner;
    // The 8 is a length at 96 dpi. It grows only if NoteDialogDpi has already run for the dialog;
    // otherwise it stays 8.
    if (PlaceBeside(panel, size, info.rcWork, DialogPixels(dialog, 8), &corner)) {
        SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
