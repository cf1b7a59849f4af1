#include "app/snap_menu.h"
#include "core/view.h"
#include "marker/snap_capture.h"
#include "res/resource.h"

void ShowSnapSetting(HWND panel)
{
    HMENU menu = GetMenu(panel);
    if (menu) {
        CheckMenuItem(menu, IDM_SNAP, MF_BYCOMMAND | (g_view.snap ? MF_CHECKED : MF_UNCHECKED));
    }
    ExcludeOwnWindowsFromCapture(g_view.snap);
}

void ToggleSnap(HWND panel)
{
    g_view.snap = !g_view.snap;
    ShowSnapSetting(panel);
}
