/*
 * Makes and frees a 32-bit bitmap whose pixels are reachable both through GDI and through a
 * pointer. The two functions are a pair: what the first stores in the structure, including the
 * object it displaced, is what the second needs to undo it.
 */
#include "screen/pixel_bitmap.h"

bool MakePixelBitmap(int width, int height, CPixelBitmap* picture)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;    // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    // Either half may have succeeded alone, so whichever exists is freed before the structure is
    // emptied.
    if (!bitmap || !dc || !memory) {
        if (dc) {
            DeleteDC(dc);
        }
        if (bitmap) {
            DeleteObject(bitmap);
        }
        *picture = CPixelBitmap();
        return false;
    }
    picture->dc = dc;
    picture->bitmap = bitmap;
    picture->previous = SelectObject(dc, bitmap);
    picture->bits = static_cast<uint32_t*>(memory);
    picture->width = width;
    picture->height = height;
    return true;
}

void FreePixelBitmap(CPixelBitmap* picture)
{
    if (picture->dc) {
        // A bitmap still selected into a device context cannot be deleted, so the displaced object
        // goes back first.
        SelectObject(picture->dc, picture->previous);
        DeleteDC(picture->dc);
    }
    if (picture->bitmap) {
        DeleteObject(picture->bitmap);
    }
    *picture = CPixelBitmap();
}
