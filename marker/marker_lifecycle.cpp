#include "marker/marker_lifecycle.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/marker_window.h"
#include "marker/monitor_list.h"
#include "res/language.h"
#include "res/resource.h"

const wchar_t kTenProperty[] = L"TEN_POINTER";

namespace {

bool g_placementShows = true;

} // namespace

void SetPlacementShows(bool shows)
{
    g_placementShows = shows;
}

void CTen::Create(HWND owner, bool shown)
{
    LoadLanguageString(IDS_MARKER_LABEL_FIRST + markerIndex, label, 8);
    hwnd = CreateLanguageDialog(IDD_MARKER, owner, MarkerDlgProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        return;
    }
    AttachRecord(hwnd, this);
    if (shown) {
        blinkCount = 4;
        SendMessageW(hwnd, WM_APP_UPDATE, 0, 0);
        ShowWindow(hwnd, SW_SHOWNA);
        RepaintMarker(hwnd);
    } else {
        blinkCount = 0;
        ShowWindow(hwnd, SW_HIDE);
    }
    // Joining the topmost band must not activate the marker: it would take the focus from the panel.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTen::MoveTo(int x, int y)
{
    const bool samePixel = placed && x == pointX && y == pointY;
    pointX = x;
    pointY = y;
    placed = IsNearDesktop(DesktopRect(), x, y);
    if (!hwnd) {
        return;
    }
    const bool visible = IsWindowVisible(hwnd) != FALSE;
    if (!placed) {
        if (visible) {
            ShowWindow(hwnd, SW_HIDE);
        }
        return;
    }
    if (samePixel && visible) {
        // Already shown on this pixel: a recompute that leaves a centre in place costs nothing.
        return;
    }
    SetWindowPos(hwnd, nullptr, x - tipX, y - tipY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!visible && !g_placementShows) {
        return;    // placed; shown later by its owner
    }
    if (!visible) {
        // Translucency may have changed while the marker was hidden: it appears as the others do.
        SendMessageW(hwnd, WM_APP_UPDATE, 0, 0);
        ShowWindow(hwnd, SW_SHOWNA);
    }
    // The window keeps its picture when it moves: whatever the move or the showing left invalid is
    // painted now, in the same frame, and nothing more.
    UpdateWindow(hwnd);
}

void AttachRecord(HWND window, CTen* ten)
{
    SetPropW(window, kTenProperty, ten);
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(ten));
}

void DetachRecord(HWND window)
{
    RemovePropW(window, kTenProperty);
    SetWindowLongPtrW(window, DWLP_USER, 0);
}

void HideCentreMarker(CTen& ten)
{
    ten.placed = false;
    if (ten.hwnd) {
        ShowWindow(ten.hwnd, SW_HIDE);
    }
}
