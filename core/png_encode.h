// The PNG of pictures offered on the clipboard: 8-bit RGB, no interlace, one filter per row (None,
// Sub or Up, whichever gives the smallest sum of absolute values), deflated by zlib.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

enum {
    // zlib's level for the clipboard's PNG, chosen with kowrel_png_bench (1280 x 1024): drawings
    // within a tenth of the imaging component's size (level 5: 1.07 times; 4: 1.14) with a
    // photograph still under 100 ms (level 5: 94 to 99 ms; 6: 200 ms for 2 % less).
    kPngLevel = 5,
};

// Rows of width values 0x00RRGGBB (bytes blue, green, red, unused), top row first, one after the
// other, deflated at zlib's level (1 to 9). False, and *png empty, for an empty or oversized
// picture or a level zlib refuses.
bool EncodeRgbPng(const uint32_t* pixels, int width, int height, std::vector<unsigned char>* png,
                  int level = kPngLevel);

// CRC-32 (the one of PNG chunks and zip files) carried on from crc over size bytes; 0 to start.
uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t size);
