/*
 * Judges markers and single pixels by what the screen shows, so a window that is hidden or covered
 * fails even though its own state is right.
 */
#include "support/screen_check.h"
#include "core/loupe_picture.h"
#include "core/marker_record.h"

bool MarkerOnTheScreen(const CTen& ten)
{
    RECT box;
    if (!ten.hwnd || !GetWindowRect(ten.hwnd, &box)) {
        return false;
    }
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Copies the shape into the region made above, in coordinates from the window's top left. A
    // window without a shape leaves it empty, so the result is false.
    GetWindowRgn(ten.hwnd, region);
    HDC screen = GetDC(nullptr);
    int inside = 0;
    int coloured = 0;
    for (int y = 0; y < box.bottom - box.top; ++y) {
        for (int x = 0; x < box.right - box.left; ++x) {
            if (PtInRegion(region, x, y)) {
                ++inside;
                coloured += GetPixel(screen, box.left + x, box.top + y) == ten.haikei ? 1 : 0;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(region);
    // More than three quarters must match: of 100 pixels, 76 will do and 75 will not.
    return inside > 0 && coloured * 4 > inside * 3;
}

uint32_t ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return PixelFromColour(c);
}
