/*
 * Flips the snapping flag in g_view, then sets the menu's check mark from the flag's new value.
 */
#include "app/snap_menu.h"
#include "core/view.h"
#include "res/resource.h"

void ShowSnapSetting(HWND panel)
{
    HMENU menu = GetMenu(panel);
    if (menu) {
        CheckMenuItem(menu, IDM_SNAP, MF_BYCOMMAND | (g_view.snap ? MF_CHECKED : MF_UNCHECKED));
    }
}

void ToggleSnap(HWND panel)
{
    g_view.snap = !g_view.snap;
    ShowSnapSetting(panel);
}
