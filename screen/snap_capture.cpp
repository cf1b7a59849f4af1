#include "screen/snap_capture.h"
#include <vector>
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/monitor_list.h"
#include "screen/pixel_bitmap.h"

namespace {

struct CWindowList {
    RECT area;                   // only windows over this area, when it is not empty
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM param)
{
    CWindowList& list = *reinterpret_cast<CWindowList*>(param);
    if (!IsRectEmpty(&list.area)) {
        // The cheap test first: most of the program's windows lie elsewhere.
        RECT rect;
        RECT overlap;
        if (!GetWindowRect(window, &rect) || !IntersectRect(&overlap, &rect, &list.area)) {
            return TRUE;
        }
    }
    if (IsWindowVisible(window) && IsOwnWindow(window)) {
        list.windows.push_back(window);
    }
    return TRUE;
}

// Kowrel's visible windows, all of them or those over an area.
std::vector<HWND> OwnVisibleWindows(const RECT* area)
{
    CWindowList list;
    SetRectEmpty(&list.area);
    if (area) {
        list.area = *area;
    }
    EnumThreadWindows(GetCurrentThreadId(), CollectOwnWindow, reinterpret_cast<LPARAM>(&list));
    return list.windows;
}

void IgnoreRect(CSnapImage& image, POINT origin, const RECT& r)
{
    const int left = r.left - origin.x > 0 ? r.left - origin.x : 0;
    const int top = r.top - origin.y > 0 ? r.top - origin.y : 0;
    const int right = r.right - origin.x < image.width ? r.right - origin.x : image.width;
    const int bottom = r.bottom - origin.y < image.height ? r.bottom - origin.y : image.height;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            image.ignore[static_cast<size_t>(y * image.width + x)] = 1;
        }
    }
}

// The window's region in screen coordinates, or null when it has none (the whole rectangle counts).
HRGN ScreenRegionOf(HWND window, const RECT& rect)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) {
        return nullptr;
    }
    const int kind = GetWindowRgn(window, region);
    if (kind == ERROR || kind == NULLREGION) {
        DeleteObject(region);
        return nullptr;
    }
    OffsetRgn(region, rect.left, rect.top);
    return region;
}

// Recent places of moved windows: the window, its top-left corner there and when it left.
struct CLeftPlace {
    HWND window;
    POINT corner;
    DWORD tick;
};

const int kLeftPlaces = 64;
const DWORD kRepaintWait = 500;    // ms: the screen beneath has repainted by then
CLeftPlace g_leftPlaces[kLeftPlaces];
int g_nextLeftPlace = 0;
bool (*g_ownDrawing)(int x, int y) = nullptr;
HWND g_tipFollower = nullptr;
void (*g_ownAside)(const RECT* area) = nullptr;
bool g_asideTaken = false;

// Notes where a window is now; a place noted before only has its time renewed.
void NotePlace(HWND window, DWORD now)
{
    RECT rect;
    if (!GetWindowRect(window, &rect)) {
        return;
    }
    for (CLeftPlace& place : g_leftPlaces) {
        if (place.window == window && place.corner.x == rect.left && place.corner.y == rect.top) {
            place.tick = now;
            return;
        }
    }
    CLeftPlace& place = g_leftPlaces[g_nextLeftPlace];
    place.window = window;
    place.corner.x = rect.left;
    place.corner.y = rect.top;
    place.tick = now;
    g_nextLeftPlace = (g_nextLeftPlace + 1) % kLeftPlaces;
}

bool CopyFromScreen(POINT origin, CSnapImage& image)
{
    // A picture of the capture's size, made at the first capture and kept: the program has one
    // thread, and making it anew costs more than the copy itself on some systems.
    static CPixelBitmap buffer = {};
    if (!buffer.dc && !MakePixelBitmap(kSnapSide, kSnapSide, &buffer)) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    if (!screen) {
        return false;
    }
    // CAPTUREBLT: layered windows of other programs are part of the picture.
    const bool ok = BitBlt(buffer.dc, 0, 0, kSnapSide, kSnapSide, screen, origin.x, origin.y,
                           SRCCOPY | CAPTUREBLT) != FALSE;
    ReleaseDC(nullptr, screen);
    GdiFlush();
    if (!ok) {
        return false;
    }
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = buffer.bits[i] & 0x00ffffff;
    }
    return true;
}

} // namespace

void SetOwnDrawingTest(bool (*covers)(int x, int y))
{
    g_ownDrawing = covers;
}

void SetOwnDrawingAside(void (*aside)(const RECT* area))
{
    g_ownAside = aside;
}

void StepAsideForCapture(int x, int y)
{
    if (g_ownAside) {
        const RECT area = {x - kSnapHalfSide, y - kSnapHalfSide, x - kSnapHalfSide + kSnapSide,
                           y - kSnapHalfSide + kSnapSide};
        g_ownAside(&area);
        g_asideTaken = true;
    }
}

void EndStepAside()
{
    if (g_asideTaken && g_ownAside) {
        g_ownAside(nullptr);
    }
    g_asideTaken = false;
}

void NoteWindowMoving(HWND window)
{
    if (!g_view.snap || !window) {
        return;
    }
    // The centre markers and the loupe follow the moved marker: their places count too.
    const DWORD now = GetTickCount();
    NotePlace(window, now);
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        if (marker && marker != window && IsWindowVisible(marker)) {
            NotePlace(marker, now);
        }
    }
    if (g_tipFollower && IsWindowVisible(g_tipFollower)) {
        NotePlace(g_tipFollower, now);
    }
}

void SetTipFollower(HWND window)
{
    g_tipFollower = window;
}

bool IsOwnWindow(HWND window)
{
    for (HWND w = window; w; w = GetWindow(w, GW_OWNER)) {
        if (w == g_hPanel || w == g_hSettingsDlg) {
            return true;
        }
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->hwnd == w) {
                return true;
            }
        }
    }
    return false;
}

void IgnoreScreenArea(CSnapImage& image, POINT origin, HRGN region, const RECT& rect)
{
    if (!region) {
        IgnoreRect(image, origin, rect);
        return;
    }
    HRGN part = CreateRectRgn(origin.x, origin.y, origin.x + image.width, origin.y + image.height);
    if (!part) {
        IgnoreRect(image, origin, rect);
        return;
    }
    if (CombineRgn(part, part, region, RGN_AND) != NULLREGION) {
        const DWORD size = GetRegionData(part, 0, nullptr);
        std::vector<unsigned char> data(size > sizeof(RGNDATAHEADER) ? size : sizeof(RGNDATAHEADER));
        RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(part, size, rd) == size) {
            const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
            for (DWORD i = 0; i < rd->rdh.nCount; ++i) {
                IgnoreRect(image, origin, rects[i]);
            }
        } else {
            IgnoreRect(image, origin, rect);    // unreadable: the whole rectangle, to be safe
        }
    }
    DeleteObject(part);
}

bool CaptureSnapImage(int x, int y, CSnapImage& image, POINT& origin)
{
    ResizeSnapImage(image, kSnapSide, kSnapSide);
    origin.x = x - kSnapHalfSide;
    origin.y = y - kSnapHalfSide;

    if (!CopyFromScreen(origin, image)) {
        return false;
    }

    // Kowrel's own windows over the area, unless the system already leaves them out.
    const RECT area = {origin.x, origin.y, origin.x + kSnapSide, origin.y + kSnapSide};
    for (HWND window : OwnVisibleWindows(&area)) {
        RECT rect;
        if (!GetWindowRect(window, &rect)) {
            continue;
        }
        if (IsExcludedFromCapture(window)) {
            continue;
        }
        // Shown since snapping was switched on: left out from the next capture on.
        ExcludeFromCapture(window);
        HRGN region = ScreenRegionOf(window, rect);
        IgnoreScreenArea(image, origin, region, rect);
        if (region) {
            DeleteObject(region);
        }
    }

    // Where Kowrel's windows were a moment ago.
    const DWORD now = GetTickCount();
    for (const CLeftPlace& place : g_leftPlaces) {
        RECT rect;
        if (!place.window || now - place.tick > kRepaintWait || !IsWindow(place.window) ||
            !GetWindowRect(place.window, &rect)) {
            continue;
        }
        const RECT was = {place.corner.x, place.corner.y, place.corner.x + rect.right - rect.left,
                          place.corner.y + rect.bottom - rect.top};
        RECT overlap;
        if (!IntersectRect(&overlap, &was, &area)) {
            continue;
        }
        HRGN region = ScreenRegionOf(place.window, was);
        IgnoreScreenArea(image, origin, region, was);
        if (region) {
            DeleteObject(region);
        }
    }

    // What Kowrel draws on the screen besides its windows.
    if (g_ownDrawing) {
        for (int row = 0; row < kSnapSide; ++row) {
            for (int col = 0; col < kSnapSide; ++col) {
                if (g_ownDrawing(origin.x + col, origin.y + row)) {
                    image.ignore[static_cast<size_t>(row * kSnapSide + col)] = 1;
                }
            }
        }
    }

    // Off the monitors there is no picture.
    const CMonitorList& monitors = Monitors();
    for (int row = 0; row < kSnapSide; ++row) {
        for (int col = 0; col < kSnapSide; ++col) {
            if (!IsOnDesktop(monitors, origin.x + col, origin.y + row)) {
                image.ignore[static_cast<size_t>(row * kSnapSide + col)] = 1;
            }
        }
    }
    return true;
}
