/*
 * Flips the outline flags in g_view, then brings the menu's check marks and the drawn outline into
 * line with them.
 */
#include "outline/outline_switches.h"
#include "outline/outline_window.h"
#include "core/view.h"
#include "res/resource.h"

namespace {

void Check(HMENU menu, int id, bool on)
{
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

void CheckOutlineItems(HWND panel)
{
    HMENU menu = GetMenu(panel);
    if (menu) {
        Check(menu, IDM_OUTLINE, g_view.outline);
        Check(menu, IDM_CIRCLES, g_view.circles);
    }
}

void ToggleOutlineItem(HWND panel, int id)
{
    if (id == IDM_OUTLINE) {
        g_view.outline = !g_view.outline;
    } else if (id == IDM_CIRCLES) {
        g_view.circles = !g_view.circles;
    } else {
        // Any other id leaves the settings, the menu and the outline as they are.
        return;
    }
    CheckOutlineItems(panel);
    UpdateOutline();
}
