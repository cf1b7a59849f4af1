#include "app/desktop_fit.h"
#include "app/recompute.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/monitor_dpi.h"
#include "screen/monitor_list.h"

namespace {

// Whether the window rectangle lies wholly inside the placement area of one monitor.
bool WhollyOnOneMonitor(const CMonitorList& desktop, const RECT& window, bool onTop)
{
    for (int i = 0; i < desktop.count; ++i) {
        const RECT area = FrameArea(desktop.monitor[i], onTop);
        if (window.left >= area.left && window.top >= area.top && window.right <= area.right &&
            window.bottom <= area.bottom) {
            return true;
        }
    }
    return false;
}

void FitPanel(HWND panel, const CMonitorList& desktop)
{
    // A minimised or maximised panel returns to its normal place by itself.
    if (IsIconic(panel) || IsZoomed(panel)) {
        return;
    }
    RECT window;
    if (!GetWindowRect(panel, &window)) {
        return;
    }
    const bool onTop = (GetWindowLongPtrW(panel, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (WhollyOnOneMonitor(desktop, window, onTop)) {
        return;
    }
    const POINT p = ClampPanelPosition(desktop, window.left, window.top, window.right - window.left,
                                       window.bottom - window.top, onTop);
    SetWindowPos(panel, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void FitMarkersToDesktop(const CMonitorList& desktop)
{
    for (int i = kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        ten.dpi = DpiAtPoint(ten.pointX, ten.pointY);
        ten.ClampToArea(NearestFrameArea(desktop, ten.pointX, ten.pointY, g_view.general.temae));
    }
}

void FitToChangedDesktop(HWND panel)
{
    const CMonitorList& desktop = ReadMonitors();
    ForgetMonitorDpis();
    for (int i = kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        // A marker still on a monitor stays where the user put it.
        if (IsOnDesktop(desktop, ten.pointX, ten.pointY)) {
            continue;
        }
        ten.dpi = DpiAtPoint(ten.pointX, ten.pointY);
        ten.ClampToArea(NearestFrameArea(desktop, ten.pointX, ten.pointY, g_view.general.temae));
        if (ten.hwnd) {
            // In the shape of the scale of the monitor it comes back on.
            BuildShape(ten.hwnd, ten);
            RepaintMarker(ten.hwnd);
        }
    }
    // A marker that stays may be on a monitor whose scale changed with the display.
    RetakeTipScales();
    FitPanel(panel, desktop);
    Recompute(panel);
}
