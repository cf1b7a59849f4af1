#include "marker/marker_lifecycle.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/marker_tips.h"
#include "marker/marker_window.h"
#include "marker/monitor_dpi.h"
#include "screen/monitor_list.h"
#include "marker/snap_release.h"
#include "res/language.h"
#include "res/resource.h"

const wchar_t kTenProperty[] = L"TEN_POINTER";

namespace {

const wchar_t kMarkerClass[] = L"KowrelMarker";
const int kFallbackSide = 17;    // a marker whose shape cannot be made stays a small square

bool RegisterMarkerClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = MarkerWindowProc;
        wc.cbWndExtra = sizeof(LONG_PTR);    // kMarkerRecordSlot
        wc.hInstance = g_hInstance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kMarkerClass;
        registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    return registered;
}

} // namespace

void CTen::Create(HWND owner, bool shown)
{
    LoadLanguageString(IDS_MARKER_LABEL_FIRST + markerIndex, label, 8);
    if (!RegisterMarkerClass()) {
        return;
    }
    SIZE size = {kFallbackSide, kFallbackSide};
    dpi = DpiAtPoint(pointX, pointY);
    HRGN shape = PrepareShape(*this, &size);
    // Made with its shape's size where the tip lies on the point, hidden and in the topmost band
    // from the start. It is never activated and has no task bar entry, so that no window manager
    // takes it over.
    hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kMarkerClass, L"", WS_POPUP,
                           pointX - tipX, pointY - tipY, size.cx, size.cy, owner, nullptr, g_hInstance, this);
    if (!hwnd) {
        if (shape) {
            DeleteObject(shape);
        }
        return;
    }
    if (shape) {
        GiveShape(hwnd, *this, shape, false);
    }
    AttachRecord(hwnd, this);
    AddMarkerTip(*this);
    if (shown) {
        blinkCount = 4;
        SendMessageW(hwnd, WM_APP_UPDATE, 0, 0);
        ShowAndPaintMarker(hwnd);
    } else {
        blinkCount = 0;
    }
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
    if (TakeTipScale(*this)) {
        BuildShape(hwnd, *this);
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        SetWindowPos(hwnd, nullptr, x - tipX, y - tipY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    SetWindowLongPtrW(window, kMarkerRecordSlot, reinterpret_cast<LONG_PTR>(ten));
}

void DetachRecord(HWND window)
{
    RemovePropW(window, kTenProperty);
    SetWindowLongPtrW(window, kMarkerRecordSlot, 0);
}

void DestroyMarkerWindows()
{
    DestroyMarkerTips();
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.hwnd) {
            CancelSnap(ten.hwnd);
            DetachRecord(ten.hwnd);
            DestroyWindow(ten.hwnd);
            ten.hwnd = nullptr;
            ten.region = nullptr;
        }
    }
}

void HideCentreMarker(CTen& ten)
{
    ten.placed = false;
    if (ten.hwnd) {
        ShowWindow(ten.hwnd, SW_HIDE);
    }
}
