// The picture out of the program: PNG bytes through the Windows Imaging Component, the packed
// bitmap of the clipboard, and a file written whole before it takes the name.
#pragma once
#include <windows.h>
#include <vector>
#include "screen/pixel_bitmap.h"

// The picture as PNG bytes; false when the imaging component cannot encode it.
bool EncodePng(const CPixelBitmap& picture, std::vector<unsigned char>* png);
// The picture as a packed CF_DIB: a BITMAPINFOHEADER and 24-bit rows, bottom row first.
std::vector<unsigned char> PackedDib(const CPixelBitmap& picture);
// Writes the bytes to path: into a new file in the same folder first, which then replaces path,
// so that a failed write leaves a file of that name as it was. 0, or the system's error code.
DWORD WritePictureFile(const wchar_t* path, const std::vector<unsigned char>& bytes);
