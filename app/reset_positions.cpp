#include "app/reset_positions.h"
#include "app/recompute.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "screen/monitor_list.h"
#include "settings/profile.h"

namespace {

void PlaceMarker(CTen& ten, const CMonitorList& desktop)
{
    // The same fitting as at a first start: a task bar at the top or left keeps the body clear.
    TakeTipScale(ten);
    ten.ClampToArea(NearestFrameArea(desktop, ten.pointX, ten.pointY, g_view.general.temae));
    if (ten.hwnd) {
        // Shape and place for the default direction, drawn at once.
        BuildShape(ten.hwnd, ten);
        RepaintMarker(ten.hwnd);
    }
}

// The panel's corner for its current size, wholly inside the primary monitor's placement area.
POINT PanelCorner(HWND panel, const CMonitorList& desktop)
{
    RECT window = {0, 0, 0, 0};
    GetWindowRect(panel, &window);
    const POINT corner = DefaultPanelCorner();
    return ClampPanelPosition(desktop, corner.x, corner.y, window.right - window.left,
                              window.bottom - window.top, g_view.general.temae);
}

void ResetPanel(HWND panel, const CMonitorList& desktop)
{
    if (IsIconic(panel) || IsZoomed(panel)) {
        // The normal place is where the panel comes back to.
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        if (GetWindowPlacement(panel, &placement)) {
            RECT& normal = placement.rcNormalPosition;
            const POINT corner = DefaultPanelCorner();
            OffsetRect(&normal, corner.x - normal.left, corner.y - normal.top);
            SetWindowPlacement(panel, &placement);
        }
        return;
    }
    POINT corner = PanelCorner(panel, desktop);
    SetWindowPos(panel, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Coming from a monitor of another scale the panel has taken the primary's size: fit once more.
    const POINT again = PanelCorner(panel, desktop);
    if (again.x != corner.x || again.y != corner.y) {
        corner = again;
        SetWindowPos(panel, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

void ResetPositions(HWND panel)
{
    const CMonitorList& desktop = ReadMonitors();
    // Every tip first: the reference pair's distance rule then sees both new tips.
    for (int i = kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        const POINT tip = DefaultMarkerTip(i);
        ten.pointX = tip.x;
        ten.pointY = tip.y;
        ten.muki = DefaultMarkerMuki(i);
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        PlaceMarker(*TenAt(i), desktop);
    }
    ResetPanel(panel, desktop);
    // The centre markers and the outline follow the vertices.
    Recompute(panel);
}
