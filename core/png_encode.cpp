/*
 * Turns 32-bit pixels into a complete PNG in one byte vector. EncodeRgbPng refuses unusable sizes
 * and levels, has FilterRows make the filtered copy of the picture, then lays signature, IHDR,
 * IDAT and IEND one behind the other in a buffer sized once for the worst case. Deflate compresses
 * straight into the IDAT chunk's data. EndChunk has to run after a chunk's type and data are
 * written, since its CRC covers them.
 */
#include "core/png_encode.h"
#include <string.h>
#include <zlib.h>

namespace {

// zlib counts in uLong, 32 bits on Windows: the filtered rows stay well below that.
const int64_t kMostBytes = 0x7fff0000;

void Store32Big(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// The size of a filtered byte taken as a signed value, without a branch (noise would mislead one).
unsigned AbsByte(unsigned v)
{
    // 0xFE is -2 here: sign becomes -1, -2 ^ -1 is 1, and 1 - (-1) gives 2. From 0 upwards sign is
    // 0 and the value passes unchanged.
    const int s = static_cast<int>(static_cast<signed char>(static_cast<unsigned char>(v)));
    const int sign = s >> 31;
    return static_cast<unsigned>((s ^ sign) - sign);
}

// Each row as a filter byte and the filtered red, green, blue bytes.
void FilterRows(const uint32_t* pixels, int width, int height, unsigned char* out)
{
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> previous(rowBytes, 0);
    std::vector<unsigned char> current(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = pixels + static_cast<size_t>(y) * width;
        unsigned char* row = current.data();
        for (int x = 0; x < width; ++x) {
            const uint32_t v = source[x];
            row[3 * x] = static_cast<unsigned char>(v >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(v >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(v);
        }
        const unsigned char* up = previous.data();
        unsigned none = 0;
        unsigned sub = 0;
        unsigned above = 0;
        for (size_t i = 0; i < 3; ++i) {
            none += AbsByte(row[i]);
            above += AbsByte(static_cast<unsigned>(row[i] - up[i]));
        }
        sub = none;
        for (size_t i = 3; i < rowBytes; ++i) {
            none += AbsByte(row[i]);
            sub += AbsByte(static_cast<unsigned>(row[i] - row[i - 3]));
            above += AbsByte(static_cast<unsigned>(row[i] - up[i]));
        }
        unsigned char* filtered = out + static_cast<size_t>(y) * (rowBytes + 1);
        unsigned char* to = filtered + 1;
        // Ties go to Up over Sub, and to None over both: sums of none 900, sub 400 and above 400
        // choose Up, three sums of 400 choose None.
        if (y > 0 && above <= sub && above < none) {
            filtered[0] = 2;
            for (size_t i = 0; i < rowBytes; ++i) {
                to[i] = static_cast<unsigned char>(row[i] - up[i]);
            }
        } else if (sub < none) {
            filtered[0] = 1;
            memcpy(to, row, 3);
            for (size_t i = 3; i < rowBytes; ++i) {
                to[i] = static_cast<unsigned char>(row[i] - row[i - 3]);
            }
        } else {
            filtered[0] = 0;
            memcpy(to, row, rowBytes);
        }
        // Up refers to the unfiltered bytes of the row above, so the raw row is kept; the other
        // buffer is overwritten on the next pass.
        previous.swap(current);
    }
}

// A chunk's length, type and data are in place at chunk; appends its CRC and returns its end.
unsigned char* EndChunk(unsigned char* chunk, uint32_t dataBytes)
{
    // The length is stored here, so a caller fills only the type at chunk + 4 and the data from
    // chunk + 8. The CRC covers type and data but not the length.
    Store32Big(chunk, dataBytes);
    unsigned char* end = chunk + 8 + dataBytes;
    Store32Big(end, Crc32(0, chunk + 4, 4 + static_cast<size_t>(dataBytes)));
    return end + 4;
}

// The zlib stream of size bytes at data into out, at most capacity bytes; its length, or 0.
size_t Deflate(const unsigned char* data, size_t size, int level, unsigned char* out, size_t capacity)
{
    z_stream z = {};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return 0;
    }
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(capacity);
    // This one call has the whole input and all the room, so anything but Z_STREAM_END means the
    // stream is not complete, and 0 is returned.
    const int result = deflate(&z, Z_FINISH);
    const size_t written = result == Z_STREAM_END ? static_cast<size_t>(z.total_out) : 0;
    deflateEnd(&z);
    return written;
}

} // namespace

uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t size)
{
    uLong value = crc;
    while (size > 0) {
        // crc32 takes its length as a 32-bit uInt, so a larger size is fed in pieces of at most 1
        // GiB, each continuing the value of the last.
        const uInt part = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        value = crc32(value, data, part);
        data += part;
        size -= part;
    }
    return static_cast<uint32_t>(value);
}

bool EncodeRgbPng(const uint32_t* pixels, int width, int height, std::vector<unsigned char>* png, int level)
{
    png->clear();
    if (!pixels || width <= 0 || height <= 0 || level < 1 || level > 9 ||
        static_cast<int64_t>(height) * (1 + 3 * static_cast<int64_t>(width)) > kMostBytes) {
        return false;
    }
    const size_t filteredBytes = static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width));
    std::vector<unsigned char> filtered(filteredBytes);
    FilterRows(pixels, width, height, filtered.data());

    const size_t zlibMost = compressBound(static_cast<uLong>(filteredBytes));
    // 8 for the signature, 25 for IHDR (12 bytes of length, type and CRC around 13 of data), 12
    // around the IDAT stream and 12 for the empty IEND. The vector must not grow between here and
    // the last resize, as out, header and data point into it.
    png->resize(8 + 25 + 12 + zlibMost + 12);
    unsigned char* out = png->data();
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    memcpy(out, signature, 8);
    out += 8;

    unsigned char* header = out;
    memcpy(header + 4, "IHDR", 4);
    Store32Big(header + 8, static_cast<uint32_t>(width));
    Store32Big(header + 12, static_cast<uint32_t>(height));
    header[16] = 8;    // bits per sample
    header[17] = 2;    // red, green, blue
    header[18] = 0;    // deflate
    header[19] = 0;    // the five filters
    header[20] = 0;    // no interlace
    out = EndChunk(header, 13);

    unsigned char* data = out;
    memcpy(data + 4, "IDAT", 4);
    const size_t zBytes = Deflate(filtered.data(), filteredBytes, level, data + 8, zlibMost);
    if (zBytes == 0) {
        png->clear();
        return false;
    }
    out = EndChunk(data, static_cast<uint32_t>(zBytes));

    memcpy(out + 4, "IEND", 4);
    out = EndChunk(out, 0);
    png->resize(static_cast<size_t>(out - png->data()));
    return true;
}
