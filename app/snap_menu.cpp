#include "app/snap_menu.h"
#include "app/outline_window.h"
#include "core/view.h"
#include "marker/snap_capture.h"
#include "res/resource.h"

namespace {

// The outline's colour while it is on the screen.
bool OutlineInk(uint32_t* rgb)
{
    HWND outline = OutlineWindow();
    if (!outline || !IsWindowVisible(outline)) {
        return false;
    }
    COutlineShape shape;
    ResolveCurrentOutline(&shape);
    *rgb = (static_cast<uint32_t>(GetRValue(shape.colour)) << 16) |
           (static_cast<uint32_t>(GetGValue(shape.colour)) << 8) | GetBValue(shape.colour);
    return true;
}

} // namespace

void ShowSnapSetting(HWND panel)
{
    // The triangle's outline is Kowrel's own drawing too.
    SetOwnDrawingTest(OutlineCovers);
    SetOwnDrawingInk(OutlineInk);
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
