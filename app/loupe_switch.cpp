/*
 * Holds the loupe's on/off state in g_view.loupe and derives the menu's check mark from it.
 */
#include "app/loupe_switch.h"
#include "core/view.h"
#include "loupe/loupe.h"
#include "res/resource.h"

void InitLoupeSwitch(HWND panel)
{
    ShowLoupeCheck(panel);
}

void ToggleLoupe(HWND panel)
{
    g_view.loupe = !g_view.loupe;
    // Switching on only sets the flag; no loupe is shown here.
    if (!g_view.loupe) {
        HideLoupe();
    }
    ShowLoupeCheck(panel);
}

void ShowLoupeCheck(HWND panel)
{
    HMENU menu = GetMenu(panel);
    if (menu) {
        CheckMenuItem(menu, IDM_LOUPE, MF_BYCOMMAND | (g_view.loupe ? MF_CHECKED : MF_UNCHECKED));
    }
}
