#include "marker/marker_shape.h"
#include <vector>
#include "core/marker_label.h"
#include "core/marker_record.h"
#include "core/marker_scale.h"
#include "core/view.h"
#include "marker/monitor_dpi.h"
#include "res/system_library.h"

namespace {

typedef BOOL(WINAPI* SetLayeredFn)(HWND, COLORREF, BYTE, DWORD);

} // namespace

HRGN ShapeRegion(CTen& ten)
{
    const CMarkerShape row = MarkerShapeAt(ten.muki, ten.dpi);
    HRGN shape = CreatePolygonRgn(row.triangle, 3, WINDING);
    if (!shape) {
        return nullptr;
    }
    HRGN body = CreatePolygonRgn(row.disc, kDiscPoints, WINDING);
    if (!body) {
        DeleteObject(shape);
        return nullptr;
    }
    int joined = CombineRgn(shape, shape, body, RGN_OR);
    DeleteObject(body);
    HRGN quadrant = CreateRectRgnIndirect(&row.quadrant);
    if (joined == COMPLEXREGION && quadrant) {
        joined = CombineRgn(shape, shape, quadrant, RGN_AND);
    }
    if (quadrant) {
        DeleteObject(quadrant);
    }
    if (joined != COMPLEXREGION) {
        DeleteObject(shape);
        return nullptr;
    }
    ten.labelX = row.label.x;
    ten.labelY = row.label.y;
    return shape;
}

HRGN PrepareShape(CTen& ten, SIZE* size)
{
    HRGN shape = ShapeRegion(ten);
    if (!shape) {
        return nullptr;
    }
    RECT box;
    GetRgnBox(shape, &box);
    ten.tipX = -box.left;
    ten.tipY = -box.top;
    OffsetRgn(shape, ten.tipX, ten.tipY);
    // The tip pixel stays open: the loupe and a capture beneath see the picture's own pixel there.
    HRGN tip = CreateRectRgn(ten.tipX, ten.tipY, ten.tipX + 1, ten.tipY + 1);
    if (tip) {
        CombineRgn(shape, shape, tip, RGN_DIFF);
        DeleteObject(tip);
    }
    ten.labelX += ten.tipX;
    ten.labelY += ten.tipY;
    size->cx = box.right - box.left;
    size->cy = box.bottom - box.top;
    return shape;
}

bool GiveShape(HWND window, CTen& ten, HRGN shape, bool redraw)
{
    if (!SetWindowRgn(window, shape, redraw ? TRUE : FALSE)) {
        // Not taken over: the region is still ours to delete.
        DeleteObject(shape);
        return false;
    }
    // From here on the window system owns the region.
    ten.region = shape;
    return true;
}

bool TakeTipScale(CTen& ten)
{
    const int dpi = DpiAtPoint(ten.pointX, ten.pointY);
    if (dpi == ten.dpi) {
        return false;
    }
    ten.dpi = dpi;
    return true;
}

void BuildShape(HWND window, CTen& ten)
{
    TakeTipScale(ten);
    SIZE size;
    HRGN shape = PrepareShape(ten, &size);
    if (!shape) {
        return;
    }
    MoveWindow(window, ten.pointX - ten.tipX, ten.pointY - ten.tipY, size.cx, size.cy, TRUE);
    GiveShape(window, ten, shape, true);
}

void PlaceOnPoint(CTen& ten)
{
    if (!ten.hwnd) {
        return;
    }
    if (TakeTipScale(ten)) {
        BuildShape(ten.hwnd, ten);
        RepaintMarker(ten.hwnd);
    } else {
        SetWindowPos(ten.hwnd, nullptr, ten.pointX - ten.tipX, ten.pointY - ten.tipY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void RetakeTipScales()
{
    ForgetMonitorDpis();
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.hwnd && TakeTipScale(ten)) {
            BuildShape(ten.hwnd, ten);
            RepaintMarker(ten.hwnd);
        }
    }
}

HFONT MarkerLabelFont(int dpi)
{
    // One per scale in use, made once and kept for the life of the program: every marker on a
    // monitor of that scale paints with it. There are as many as scales seen, not one per paint.
    struct CKept {
        int dpi;
        HFONT font;
    };
    static std::vector<CKept> kept;
    for (const CKept& k : kept) {
        if (k.dpi == dpi) {
            return k.font;
        }
    }
    const LOGFONTW description = MarkerLabelLogFont(dpi);
    HFONT font = CreateFontIndirectW(&description);
    if (font) {
        kept.push_back(CKept{dpi, font});
    }
    return font;
}

void RepaintMarker(HWND window)
{
    // Invalidated first, then painted: painting first would leave a second, queued paint. The
    // paint covers the whole window, so nothing needs erasing.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void ShowAndPaintMarker(HWND window)
{
    // A window that was hidden is wholly invalid once shown; one already shown is repainted.
    if (ShowWindow(window, SW_SHOWNA)) {
        InvalidateRect(window, nullptr, FALSE);
    }
    UpdateWindow(window);
}

COLORREF ContrastColour(COLORREF colour)
{
    const BYTE r = GetRValue(colour) < 128 ? 255 : 0;
    const BYTE g = GetGValue(colour) < 128 ? 255 : 0;
    const BYTE b = GetBValue(colour) < 128 ? 255 : 0;
    return RGB(r, g, b);
}

void Paint(HWND window, CTen& ten, HDC dc)
{
    RECT rect;
    GetClientRect(window, &rect);
    const bool contrast = (ten.blinkCount % 2) != 0;
    HBRUSH brush = CreateSolidBrush(contrast ? ContrastColour(ten.haikei) : ten.haikei);
    if (brush) {
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    HFONT font = MarkerLabelFont(ten.dpi);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, contrast ? ContrastColour(ten.mojiIro) : ten.mojiIro);
    const int half = MarkerShapeAt(ten.muki, ten.dpi).labelHalf;
    RECT labelRect = {ten.labelX - half, ten.labelY - half, ten.labelX + half, ten.labelY + half};
    DrawTextW(dc, ten.label, -1, &labelRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) {
        SelectObject(dc, oldFont);
    }
}

namespace {

// SetLayeredWindowAttributes looked up at run time; null when user32 lacks it.
SetLayeredFn FindSetLayered(HMODULE user32)
{
    FARPROC proc = GetProcAddress(user32, "SetLayeredWindowAttributes");
    return reinterpret_cast<SetLayeredFn>(reinterpret_cast<void (*)()>(proc));
}

// The applied opacity plus one (0: opaque) in the window's user data, written only when it changes.
void NoteAppliedAlpha(HWND window, LONG_PTR applied)
{
    if (GetWindowLongPtrW(window, GWLP_USERDATA) != applied) {
        SetWindowLongPtrW(window, GWLP_USERDATA, applied);
    }
}

} // namespace

bool ProbeLayered()
{
    HMODULE user32 = LoadSystemLibrary(L"user32.dll");
    if (!user32) {
        return false;
    }
    const bool found = FindSetLayered(user32) != nullptr;
    FreeLibrary(user32);
    return found;
}

void ApplyTransparency(HWND window, CTen& ten)
{
    const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    if (layeredAvailable && layeredDesig && ten.blinkCount == 0) {
        const BYTE alpha = static_cast<BYTE>(layeredAlpha);
        if ((style & WS_EX_LAYERED) && AppliedAlpha(window) == alpha) {
            return;    // already translucent with this opacity
        }
        SetWindowLongW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
        LONG_PTR applied = 0;
        HMODULE user32 = LoadSystemLibrary(L"user32.dll");
        if (user32) {
            SetLayeredFn setLayered = FindSetLayered(user32);
            // The colour key is not used with LWA_ALPHA.
            if (setLayered && setLayered(window, 255, alpha, LWA_ALPHA)) {
                applied = static_cast<LONG_PTR>(alpha) + 1;
            }
            FreeLibrary(user32);
        }
        NoteAppliedAlpha(window, applied);
    } else {
        // An opaque marker is a plain window: a layered one costs more to move and paint.
        if (style & WS_EX_LAYERED) {
            SetWindowLongW(window, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        }
        NoteAppliedAlpha(window, 0);
    }
}

int AppliedAlpha(HWND window)
{
    return static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA)) - 1;
}
