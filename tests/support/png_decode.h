// Reading pictures back in tests: PNG bytes or files through the Windows Imaging Component, and a
// packed CF_DIB, as 0x00RRGGBB rows, top row first.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>

struct CDecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

bool DecodePng(const std::vector<unsigned char>& png, CDecodedPicture* picture);
bool DecodePngFile(const std::wstring& path, CDecodedPicture* picture);
// A packed CF_DIB of 24 or 32 bits per pixel, bottom-up or top-down, without compression.
bool DecodeDib(const std::vector<unsigned char>& dib, CDecodedPicture* picture);
