#include "app/reset_positions.h"
#include "app/recompute.h"
#include "core/marker_scale.h"
#include "core/pair_place.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "screen/monitor_list.h"
#include "settings/profile.h"

namespace {

void PlaceMarker(CTen& ten, const CMonitorList& desktop, bool fitted)
{
    // The same fitting as at a first start: a task bar at the top or left keeps the body clear.
    TakeTipScale(ten);
    if (!fitted) {
        ten.ClampToArea(NearestFrameArea(desktop, ten.pointX, ten.pointY, g_view.general.temae));
    }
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

// The places a tip of the marker may take on the monitor of (x, y), at that monitor's scale.
RECT TipArea(CTen& ten, const CMonitorList& desktop, int x, int y)
{
    const int oldX = ten.pointX;
    const int oldY = ten.pointY;
    ten.pointX = x;
    ten.pointY = y;
    TakeTipScale(ten);
    ten.pointX = oldX;
    ten.pointY = oldY;
    return ScaledBodyArea(NearestFrameArea(desktop, x, y, g_view.general.temae), ten.muki, ten.dpi);
}

// While the reference is the distance between the two reference markers, they come back as a
// pair: the first at its first place, the second at the same offset from it, so that a pixel
// measures what it did. A pair too long for the first place's monitor stays where it is.
void ResetReferencePair(const CMonitorList& desktop)
{
    CTen& a = g_view.model[0];
    CTen& b = g_view.model[1];
    const POINT offset = {b.pointX - a.pointX, b.pointY - a.pointY};
    const POINT first = DefaultMarkerTip(kModelA);
    const POINT second = {first.x + offset.x, first.y + offset.y};
    const int mukiA = a.muki;
    const int mukiB = b.muki;
    a.muki = DefaultMarkerMuki(kModelA);
    b.muki = DefaultMarkerMuki(kModelB);
    POINT placedA;
    POINT placedB;
    if (!PlacePair(first, offset, TipArea(a, desktop, first.x, first.y), TipArea(b, desktop, second.x, second.y),
                   &placedA, &placedB)) {
        a.muki = mukiA;
        b.muki = mukiB;
    } else {
        a.pointX = placedA.x;
        a.pointY = placedA.y;
        b.pointX = placedB.x;
        b.pointY = placedB.y;
    }
}

} // namespace

void ResetPositions(HWND panel)
{
    const CMonitorList& desktop = ReadMonitors();
    const bool pair = g_view.general.modelRadio == 0;
    // Every tip first: the reference pair's distance rule then sees both new tips.
    for (int i = pair ? kVertexA : kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        const POINT tip = DefaultMarkerTip(i);
        ten.pointX = tip.x;
        ten.pointY = tip.y;
        ten.muki = DefaultMarkerMuki(i);
    }
    if (pair) {
        ResetReferencePair(desktop);
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        PlaceMarker(*TenAt(i), desktop, pair && i <= kModelB);
    }
    ResetPanel(panel, desktop);
    // The centre markers and the outline follow the vertices.
    Recompute(panel);
}
