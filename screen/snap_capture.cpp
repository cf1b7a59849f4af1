#include "screen/snap_capture.h"
#include <vector>
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/monitor_list.h"
#include "screen/pixel_bitmap.h"
#include "screen/still_source.h"

namespace {

// Kowrel's visible windows over an area.
std::vector<HWND> OwnVisibleWindows(const RECT& area)
{
    std::vector<HWND> found;
    for (HWND window : OwnWindows()) {
        RECT rect;
        RECT overlap;
        // IntersectRect is false for an empty overlap, so a window that merely touches the area's
        // edge is not taken.
        if (IsWindowVisible(window) && GetWindowRect(window, &rect) && IntersectRect(&overlap, &rect, &area)) {
            found.push_back(window);
        }
    }
    return found;
}

// A mask of an area's pixels, rows from the top: a non-zero byte marks a pixel.
struct CAreaMask {
    unsigned char* bits;
    int width;
    int height;
    POINT origin;    // the area's top-left screen pixel
};

void MarkRect(const CAreaMask& m, const RECT& r)
{
    const int left = r.left - m.origin.x > 0 ? r.left - m.origin.x : 0;
    const int top = r.top - m.origin.y > 0 ? r.top - m.origin.y : 0;
    const int right = r.right - m.origin.x < m.width ? r.right - m.origin.x : m.width;
    const int bottom = r.bottom - m.origin.y < m.height ? r.bottom - m.origin.y : m.height;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            m.bits[static_cast<size_t>(y * m.width + x)] = 1;
        }
    }
}

// Marks the pixels of a screen region (or rectangle, when region is null).
void MarkScreenArea(const CAreaMask& m, HRGN region, const RECT& rect)
{
    if (!region) {
        MarkRect(m, rect);
        return;
    }
    HRGN part = CreateRectRgn(m.origin.x, m.origin.y, m.origin.x + m.width, m.origin.y + m.height);
    if (!part) {
        MarkRect(m, rect);
        return;
    }
    if (CombineRgn(part, part, region, RGN_AND) != NULLREGION) {
        const DWORD size = GetRegionData(part, 0, nullptr);
        std::vector<unsigned char> data(size > sizeof(RGNDATAHEADER) ? size : sizeof(RGNDATAHEADER));
        RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(part, size, rd) == size) {
            const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
            for (DWORD i = 0; i < rd->rdh.nCount; ++i) {
                MarkRect(m, rects[i]);
            }
        } else {
            MarkRect(m, rect);    // unreadable: the whole rectangle, to be safe
        }
    }
    DeleteObject(part);
}

// The window's region in screen coordinates, or null when it has none (the whole rectangle counts).
// *empty tells a window whose region shows nothing.
HRGN ScreenRegionOf(HWND window, const RECT& rect, bool* empty)
{
    *empty = false;
    // GetWindowRgn copies into a region that must already exist, hence the empty one made here.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) {
        return nullptr;
    }
    // ERROR is also the answer for a window without a region, so it returns null with *empty
    // false. NULLREGION returns null too, but with *empty true, and the caller has to check that
    // before it falls back to the rectangle.
    const int kind = GetWindowRgn(window, region);
    if (kind == ERROR || kind == NULLREGION) {
        *empty = kind == NULLREGION;
        DeleteObject(region);
        return nullptr;
    }
    // A window region is relative to the window's top-left corner; the shift turns it into screen
    // coordinates. The caller owns the returned region.
    OffsetRgn(region, rect.left, rect.top);
    return region;
}

bool (*g_ownDrawing)(int x, int y) = nullptr;
void (*g_ownAside)(const RECT* area, bool now) = nullptr;
// The latest request of each kind; an empty rectangle means that kind asks for nothing.
RECT g_asideAreas[kAsideKinds] = {};

} // namespace

bool CopyScreenSquare(POINT origin, std::vector<uint32_t>& pixels)
{
    pixels.resize(static_cast<size_t>(kSnapSide) * kSnapSide);
    const RECT square = {origin.x, origin.y, origin.x + kSnapSide, origin.y + kSnapSide};
    if (ReadStill(square, pixels.data(), kSnapSide)) {
        return true;
    }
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
    pixels.resize(static_cast<size_t>(kSnapSide) * kSnapSide);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = buffer.bits[i] & 0x00ffffff;
    }
    return true;
}

void SetOwnDrawingTest(bool (*covers)(int x, int y))
{
    g_ownDrawing = covers;
}

void SetOwnDrawingAside(void (*aside)(const RECT* area, bool now))
{
    g_ownAside = aside;
}

bool OwnDrawingCovers(int x, int y)
{
    return g_ownDrawing && g_ownDrawing(x, y);
}

RECT SnapSquareAround(int x, int y)
{
    // Right and bottom are exclusive and derived from the left and top edges, so the sides are
    // exactly kSnapSide, whether that is odd or even.
    const RECT area = {x - kSnapHalfSide, y - kSnapHalfSide, x - kSnapHalfSide + kSnapSide,
                       y - kSnapHalfSide + kSnapSide};
    return area;
}

void LeaveAreaToPicture(int kind, const RECT* area, bool now)
{
    if (kind < 0 || kind >= kAsideKinds) {
        return;
    }
    // Each kind replaces its own request alone, so a snap that ends with null does not cancel the
    // loupe's area.
    if (area) {
        g_asideAreas[kind] = *area;
    } else {
        SetRectEmpty(&g_asideAreas[kind]);
    }
    RECT all;
    SetRectEmpty(&all);
    for (const RECT& r : g_asideAreas) {
        // UnionRect passes over empty rectangles. Requests (0,0,10,10) and (20,5,30,15) give
        // (0,0,30,15), which also covers the gap between them.
        UnionRect(&all, &all, &r);
    }
    if (g_ownAside) {
        g_ownAside(IsRectEmpty(&all) ? nullptr : &all, now);
    }
}

void IgnoreScreenArea(CSnapImage& image, POINT origin, HRGN region, const RECT& rect)
{
    const CAreaMask m = {image.ignore.data(), image.width, image.height, origin};
    MarkScreenArea(m, region, rect);
}

void MarkOwnPixels(const RECT& area, unsigned char* mask)
{
    const CAreaMask m = {mask, area.right - area.left, area.bottom - area.top, {area.left, area.top}};
    if (m.width <= 0 || m.height <= 0) {
        return;
    }
    // Kowrel's own windows over the area, unless the system leaves them out or they show nothing.
    for (HWND window : OwnVisibleWindows(area)) {
        RECT rect;
        if (!GetWindowRect(window, &rect) || LeftOutOfCaptures(window)) {
            continue;
        }
        bool empty = false;
        HRGN region = ScreenRegionOf(window, rect, &empty);
        if (!empty) {
            MarkScreenArea(m, region, rect);
        }
        if (region) {
            DeleteObject(region);
        }
    }
    // What Kowrel draws on the screen besides its windows, unless that window is left out too.
    if (g_ownDrawing && !LeftOutOfCaptures(DrawingWindowForCaptures())) {
        for (int row = 0; row < m.height; ++row) {
            for (int col = 0; col < m.width; ++col) {
                if (g_ownDrawing(area.left + col, area.top + row)) {
                    mask[static_cast<size_t>(row * m.width + col)] = 1;
                }
            }
        }
    }
}

bool CaptureSnapImage(int x, int y, CSnapImage& image, POINT& origin)
{
    // The origin is set before the copy, so it is changed even when the capture fails.
    origin.x = x - kSnapHalfSide;
    origin.y = y - kSnapHalfSide;
    std::vector<uint32_t> pixels;
    if (!CopyScreenSquare(origin, pixels)) {
        return false;
    }
    FillSnapImage(origin, pixels, image);
    return true;
}

void FillSnapImage(POINT origin, const std::vector<uint32_t>& pixels, CSnapImage& image)
{
    ResizeSnapImage(image, kSnapSide, kSnapSide);
    image.pixels = pixels;
    image.pixels.resize(static_cast<size_t>(kSnapSide) * kSnapSide);

    // A frozen screen's still holds neither Kowrel's windows nor what Kowrel draws.
    const RECT area = {origin.x, origin.y, origin.x + kSnapSide, origin.y + kSnapSide};
    if (!ScreenIsStill()) {
        MarkOwnPixels(area, image.ignore.data());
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
}
