// A quick PNG encoder for pictures offered on the clipboard: 8-bit RGB, no interlace, one filter
// per row (None, Sub or Up, whichever gives the smallest sum of absolute values), deflate with one
// hash candidate per position and the fixed Huffman codes, and stored blocks where those would
// not shrink the data.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

// Rows of width values 0x00RRGGBB (bytes blue, green, red, unused), top row first, one after the
// other. False, and *png empty, for an empty or oversized picture.
bool EncodeRgbPng(const uint32_t* pixels, int width, int height, std::vector<unsigned char>* png);

// CRC-32 (the one of PNG chunks and zip files) carried on from crc over size bytes; 0 to start.
uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t size);
// Adler-32 (the one at the end of a zlib stream) carried on from adler; 1 to start.
uint32_t Adler32(uint32_t adler, const unsigned char* data, size_t size);
