/*
 * Copies the primary screen into a plain array, so that single pixels can be checked without going
 * back to GDI. Take must succeed before At means anything: it sets the size and fills the array
 * that At reads, and At sees that snapshot until the next Take.
 */
#include "screen_pixels.h"

CScreenShot::CScreenShot()
    : width(0),
      height(0)
{
}

CScreenShot::~CScreenShot()
{
}

bool CScreenShot::Take()
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so At can index rows from the top without
    // flipping y.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (memory && bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch drawing calls; the flush completes the copy before the bitmap's memory is
        // read directly.
        GdiFlush();
        const DWORD* source = static_cast<const DWORD*>(bits);
        pixels.assign(source, source + pixels.size());
        SelectObject(memory, old);
    }
    if (bitmap) {
        DeleteObject(bitmap);
    }
    if (memory) {
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);
    return ok;
}

COLORREF CScreenShot::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return CLR_INVALID;
    }
    // With a width of 1920, (5, 2) is element 2 * 1920 + 5 = 3845.
    const DWORD p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
