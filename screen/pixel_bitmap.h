#pragma once

#include <windows.h>
#include <stdint.h>

// A top-down 32-bit picture selected into a memory device context, whose pixels are read and
// written in place (0x00RRGGBB, rows of width pixels). All null and 0 while there is none.
struct CPixelBitmap {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    uint32_t* bits;
    int width;
    int height;
};

// Makes a picture of width x height into an empty *picture; false, and *picture left empty, when
// it cannot be made.
bool MakePixelBitmap(int width, int height, CPixelBitmap* picture);
// Frees the picture and empties *picture; an empty one is left alone.
void FreePixelBitmap(CPixelBitmap* picture);
