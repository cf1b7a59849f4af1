/*
 * Turns 32-bit pixels into a complete PNG in memory. EncodeRgbPng has FilterRows write the whole
 * picture, filtered, into one buffer; Deflate compresses that buffer block by block between the
 * zlib header and the Adler-32 of the same bytes, and EndChunk closes each chunk with its length
 * and CRC. The output vector is sized for the worst case beforehand, because the writing code
 * checks no bounds, and is cut to the real size at the end. The lookup tables are built once on
 * first use and are read by both Deflate and Crc32.
 */
#include "core/png_encode.h"
#include <string.h>

namespace {

const size_t kBlockBytes = 65535;      // the most a stored block holds
const int kWindow = 32768;             // the farthest a match may look back
// Deflate allows matches of 3, but candidates are compared four bytes at a time through Load32.
const int kMinMatch = 4;
const int kMaxMatch = 258;
const int kHashBits = 15;
// Even from position 0 the distance is 32770, above kWindow, so an empty slot fails the window
// test before its position is used to read data.
const int kNoPosition = -kWindow - 2;  // farther back than any match can reach
const int64_t kMostBytes = 0x7fff0000; // filtered bytes the hash table's positions can address

// Entry s belongs to symbol 257 + s, and a length is its base plus the value of the extra bits.
// The distance tables below work the same way.
const unsigned short kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const unsigned short kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                          33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                          1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned char kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Huffman codes go out highest bit first while CBitWriter sends the lowest first, so the codes are
// turned round once here: 110 becomes 011.
uint32_t Reversed(uint32_t code, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i) {
        result = (result << 1) | ((code >> i) & 1u);
    }
    return result;
}

// The fixed Huffman code of a literal/length symbol, bits in the order they are written.
void FixedCode(int symbol, uint32_t* code, int* bits)
{
    // The ranges of deflate's fixed code. Symbol 256, the end of a block, falls in the third one
    // and comes out as seven zero bits.
    if (symbol < 144) {
        *code = Reversed(0x30u + symbol, 8), *bits = 8;
    } else if (symbol < 256) {
        *code = Reversed(0x190u + (symbol - 144), 9), *bits = 9;
    } else if (symbol < 280) {
        *code = Reversed(static_cast<uint32_t>(symbol - 256), 7), *bits = 7;
    } else {
        *code = Reversed(0xc0u + (symbol - 280), 8), *bits = 8;
    }
}

// Codes with their extra bits appended, ready to be written as they are.
struct CTables {
    // crc[t][i] is the effect of byte i followed by t zero bytes, which lets Crc32 take eight
    // bytes in one step.
    uint32_t crc[8][256];
    uint32_t literal[256];
    unsigned char literalBits[256];
    uint32_t length[kMaxMatch + 1];
    unsigned char lengthBits[kMaxMatch + 1];
    unsigned char distanceSymbol[512];  // of distance - 1: below 256 as it is, then by 128s
    uint32_t distanceCode[30];

    CTables()
    {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            crc[0][i] = c;
        }
        for (int t = 1; t < 8; ++t) {
            for (int i = 0; i < 256; ++i) {
                // One more zero byte pushed through the table before.
                crc[t][i] = (crc[t - 1][i] >> 8) ^ crc[0][crc[t - 1][i] & 0xffu];
            }
        }
        for (int i = 0; i < 256; ++i) {
            int bits = 0;
            FixedCode(i, &literal[i], &bits);
            literalBits[i] = static_cast<unsigned char>(bits);
        }
        for (int s = 0; s < 29; ++s) {
            // Length 258 has a symbol of its own, so symbol 27 stops at 257 although its five
            // extra bits could reach 258.
            const int last = s == 28 ? kMaxMatch : kLengthBase[s + 1] - 1;
            for (int n = kLengthBase[s]; n <= last && n <= kMaxMatch; ++n) {
                uint32_t code = 0;
                int bits = 0;
                FixedCode(257 + s, &code, &bits);
                // The extra bits sit above the code because they are written after it. Length 14
                // has base 13 and symbol 266: a 7-bit code with the extra value 1 at bit 7, 8 bits
                // in all.
                length[n] = code | (static_cast<uint32_t>(n - kLengthBase[s]) << bits);
                lengthBits[n] = static_cast<unsigned char>(bits + kLengthExtra[s]);
            }
        }
        // No match is this short; the entries are zeroed just to be defined.
        length[0] = length[1] = length[2] = 0;
        lengthBits[0] = lengthBits[1] = lengthBits[2] = 0;
        for (int s = 0; s < 30; ++s) {
            distanceCode[s] = Reversed(static_cast<uint32_t>(s), 5);
            const int first = kDistanceBase[s] - 1;
            // d is the distance less one, so the last distance, 32768, gives 32767 and the highest
            // slot, 256 + 255 = 511.
            const int last = (s == 29 ? kWindow : kDistanceBase[s + 1] - 1) - 1;
            for (int d = first; d <= last; ++d) {
                if (d < 256) {
                    distanceSymbol[d] = static_cast<unsigned char>(s);
                } else {
                    // From distance 257 on, each symbol covers whole groups of 128, so one slot
                    // per group is enough. Distance 300 gives d = 299, slot 256 + 2 = 258 and
                    // symbol 16, whose base is 257.
                    distanceSymbol[256 + (d >> 7)] = static_cast<unsigned char>(s);
                }
            }
        }
    }
};

const CTables& Tables()
{
    // A function-local static is built on the first call, and by the language's rules just once
    // even when threads race to it.
    static const CTables tables;
    return tables;
}

uint32_t Load32(const unsigned char* p)
{
    // Put together byte by byte, so neither the alignment of p nor the machine's byte order
    // matters. Four bytes must be readable.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void Store32Big(unsigned char* p, uint32_t v)
{
    // PNG lengths and CRCs, and the zlib check value, have the highest byte first.
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

// Bits written from the lowest up, into a buffer large enough for them.
struct CBitWriter {
    unsigned char* out;
    uint64_t pending;
    // Bits waiting in pending. It is below 32 between calls, so a code of up to 32 bits still fits
    // in the 64.
    int count;

    void Put(uint32_t code, int bits)
    {
        // code must have no bits set above its length, or they would be mixed into the next code.
        pending |= static_cast<uint64_t>(code) << count;
        count += bits;
        if (count >= 32) {
            out[0] = static_cast<unsigned char>(pending);
            out[1] = static_cast<unsigned char>(pending >> 8);
            out[2] = static_cast<unsigned char>(pending >> 16);
            out[3] = static_cast<unsigned char>(pending >> 24);
            out += 4;
            pending >>= 32;
            count -= 32;
        }
    }
    // Up to the next whole byte, with zero bits.
    void Align()
    {
        while (count > 0) {
            *out++ = static_cast<unsigned char>(pending);
            pending >>= 8;
            count -= 8;
        }
        // The last step can take count below zero: 5 waiting bits write one byte and leave -3.
        // Both fields start afresh for the next block.
        pending = 0;
        count = 0;
    }
};

// A match found in a block, after the literals that come before it.
struct CMatch {
    // Counted from the end of the previous match or the block's start. Literals after the last
    // match are not recorded; Deflate writes them separately.
    uint32_t literals;
    uint32_t length;
    uint32_t distance;
};

int DistanceSymbol(const CTables& t, uint32_t distance)
{
    // distance must lie between 1 and kWindow; the index layout is the one the CTables constructor
    // fills.
    const uint32_t d = distance - 1;
    return d < 256 ? t.distanceSymbol[d] : t.distanceSymbol[256 + (d >> 7)];
}

int DistanceBits(const CTables& t, uint32_t distance)
{
    return 5 + kDistanceExtra[DistanceSymbol(t, distance)];
}

uint64_t LiteralBits(const CTables& t, const unsigned char* data, size_t from, size_t to)
{
    // The cost in bits of what PutLiterals would write for the same range, needed before the kind
    // of block is chosen.
    uint64_t bits = 0;
    for (size_t i = from; i < to; ++i) {
        bits += t.literalBits[data[i]];
    }
    return bits;
}

void PutLiterals(const CTables& t, CBitWriter* writer, const unsigned char* data, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        writer->Put(t.literal[data[i]], t.literalBits[data[i]]);
    }
}

// The deflate blocks of data, rows of rowBytes (no zlib header or check value); returns the end of
// what was written.
unsigned char* Deflate(const unsigned char* data, size_t size, size_t rowBytes, unsigned char* out)
{
    const CTables& t = Tables();
    // Kept across blocks, so a match may start in an earlier block, even a stored one, as long as
    // it is within the window.
    std::vector<int32_t> heads(static_cast<size_t>(1) << kHashBits, kNoPosition);
    std::vector<CMatch> matches;
    // Each match covers at least kMinMatch bytes of the block, so the vector does not have to
    // grow.
    matches.reserve(kBlockBytes / kMinMatch + 1);
    CBitWriter writer = {out, 0, 0};
    // Each pass first collects matches and adds up their cost without writing, then writes the
    // block in the cheaper form. An empty input would produce no block at all; EncodeRgbPng rules
    // that out.
    for (size_t start = 0; start < size; start += kBlockBytes) {
        const size_t end = size - start > kBlockBytes ? start + kBlockBytes : size;
        const uint32_t last = end == size ? 1u : 0u;
        matches.clear();
        uint64_t bits = 3 + 7;    // the block's header and its end code
        size_t literalsFrom = start;
        size_t p = start;
        uint32_t misses = 0;
        // The first row start after this block's start: with rows of 301 bytes and start 65535 it
        // is 218 * 301 = 65618.
        size_t nextRow = (start / rowBytes + 1) * rowBytes;
        while (p + kMinMatch <= end) {
            const uint32_t v = Load32(data + p);
            // The multiplication spreads the four bytes over the word, and its top 15 bits choose
            // the slot.
            const uint32_t h = (v * 2654435761u) >> (32 - kHashBits);
            const int32_t candidate = heads[h];
            // The newest position replaces the older one, so there is a single candidate to try
            // per position.
            heads[h] = static_cast<int32_t>(p);
            // Different bytes can share a slot, hence the comparison of the four bytes themselves.
            // The window test has to come first, as candidate may be negative.
            if (static_cast<int64_t>(p) - candidate <= kWindow && Load32(data + candidate) == v) {
                // A match ends with its block at the latest, so each block can be stored or coded
                // independently of the next.
                const size_t most = end - p < static_cast<size_t>(kMaxMatch) ? end - p : kMaxMatch;
                size_t length = kMinMatch;
                // The two ranges may overlap: a run of one byte value matches itself at distance
                // 1, which deflate permits.
                while (length < most && data[candidate + length] == data[p + length]) {
                    ++length;
                }
                const uint32_t distance = static_cast<uint32_t>(p - candidate);
                bits += LiteralBits(t, data, literalsFrom, p) + t.lengthBits[length] + DistanceBits(t, distance);
                CMatch match = {static_cast<uint32_t>(p - literalsFrom), static_cast<uint32_t>(length), distance};
                matches.push_back(match);
                // The places inside a short match, and the last ones of a long one, for later matches.
                const size_t next = p + length;
                // A match of 16 enters its 15 inner positions, one of 100 just its last three,
                // which keeps long runs cheap.
                size_t q = length <= 16 ? p + 1 : next - 3;
                for (; q < next && q + kMinMatch <= end; ++q) {
                    heads[(Load32(data + q) * 2654435761u) >> (32 - kHashBits)] = static_cast<int32_t>(q);
                }
                p = next;
                literalsFrom = p;
                misses = 0;
            } else {
                // Where nothing matches for long (noise), look at fewer places; from each row's
                // start at every place again, so that a row seen before is found.
                p += 1 + (misses++ >> 5);
                if (p >= nextRow) {
                    misses = 0;
                    nextRow = (p / rowBytes + 1) * rowBytes;
                }
            }
        }
        bits += LiteralBits(t, data, literalsFrom, end);
        // Zero bits between the 3-bit header and the next byte boundary. With 6 bits waiting, 6 +
        // 3 = 9, so 7 are needed.
        const int pad = (8 - (writer.count + 3) % 8) % 8;
        // Header, padding, two 16-bit length fields and the bytes themselves. In a tie the stored
        // form is taken.
        const uint64_t storedBits = 3 + pad + 32 + 8 * static_cast<uint64_t>(end - start);
        if (bits < storedBits) {
            // The low bit marks the final block and the two above it hold type 1, the fixed codes.
            writer.Put(last | (1u << 1), 3);
            size_t q = start;
            for (const CMatch& match : matches) {
                PutLiterals(t, &writer, data, q, q + match.literals);
                q += match.literals;
                writer.Put(t.length[match.length], t.lengthBits[match.length]);
                const int symbol = DistanceSymbol(t, match.distance);
                // The code takes the low five bits and the offset from the base goes above them.
                // Distance 300 writes symbol 16 and 300 - 257 = 43 in 7 extra bits, 12 bits in
                // all.
                writer.Put(t.distanceCode[symbol] | ((match.distance - kDistanceBase[symbol]) << 5),
                           5 + kDistanceExtra[symbol]);
                q += match.length;
            }
            PutLiterals(t, &writer, data, q, end);
            // The end-of-block symbol, seven zero bits.
            writer.Put(0, 7);
        } else {
            writer.Put(last, 3);
            // Must come before the direct writes through out, or the waiting header bits would
            // land after the block's bytes.
            writer.Align();
            const uint32_t n = static_cast<uint32_t>(end - start);
            writer.out[0] = static_cast<unsigned char>(n);
            writer.out[1] = static_cast<unsigned char>(n >> 8);
            // The length again with its bits inverted, as the format requires. n is at most 65535,
            // so 16 bits hold it.
            writer.out[2] = static_cast<unsigned char>(~n);
            writer.out[3] = static_cast<unsigned char>(~n >> 8);
            memcpy(writer.out + 4, data + start, n);
            writer.out += 4 + n;
        }
    }
    writer.Align();
    return writer.out;
}

// The size of a filtered byte taken as a signed value, without a branch (noise would mislead one).
unsigned AbsByte(unsigned v)
{
    // 255 counts as -1 and so as size 1, while 128 counts as 128: small steps up and down both
    // come out cheap.
    const int s = static_cast<int>(static_cast<signed char>(static_cast<unsigned char>(v)));
    const int sign = s >> 31;
    // For a negative s, sign is -1 and this is ~s + 1, which is -s; otherwise s is unchanged.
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
            // The first pixel has no left neighbour and Sub leaves its bytes as they are, so both
            // sums start out equal.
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
        // Up wins a tie with Sub, but either filter must be strictly better than None to be used.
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
        // The next row is compared with this row's unfiltered bytes, so the raw row is what is
        // kept; swapping avoids a copy.
        previous.swap(current);
    }
}

// A chunk's length, type and data are in place at chunk; appends its CRC and returns its end.
unsigned char* EndChunk(unsigned char* chunk, uint32_t dataBytes)
{
    Store32Big(chunk, dataBytes);
    unsigned char* end = chunk + 8 + dataBytes;
    // The CRC covers the four type bytes and the data, not the length field, so both must be
    // written before this call.
    Store32Big(end, Crc32(0, chunk + 4, 4 + static_cast<size_t>(dataBytes)));
    return end + 4;
}

} // namespace

uint32_t Crc32(uint32_t crc, const unsigned char* data, size_t size)
{
    const CTables& t = Tables();
    // Inverted here and again on return, so the result of one call can be passed in to continue
    // with more bytes.
    crc = ~crc;
    while (size >= 8) {
        const uint32_t one = Load32(data) ^ crc;
        const uint32_t two = Load32(data + 4);
        // The first of the eight bytes still has seven to follow and so uses crc[7]; the last has
        // none and uses crc[0]. The running value affects just the first four.
        crc = t.crc[7][one & 0xffu] ^ t.crc[6][(one >> 8) & 0xffu] ^ t.crc[5][(one >> 16) & 0xffu] ^
              t.crc[4][one >> 24] ^ t.crc[3][two & 0xffu] ^ t.crc[2][(two >> 8) & 0xffu] ^
              t.crc[1][(two >> 16) & 0xffu] ^ t.crc[0][two >> 24];
        data += 8;
        size -= 8;
    }
    while (size--) {
        crc = t.crc[0][(crc ^ *data++) & 0xffu] ^ (crc >> 8);
    }
    return ~crc;
}

uint32_t Adler32(uint32_t adler, const unsigned char* data, size_t size)
{
    const uint32_t kBase = 65521;
    const size_t kRun = 5552;    // the most bytes before b can overflow 32 bits
    uint32_t a = adler & 0xffffu;
    uint32_t b = adler >> 16;
    while (size > 0) {
        const size_t n = size < kRun ? size : kRun;
        for (size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        // Reducing once per run instead of once per byte gives the same remainder. Starting from
        // 1, the single byte 97 gives a = 98 and b = 98, so 0x00620062.
        a %= kBase;
        b %= kBase;
        data += n;
        size -= n;
    }
    return (b << 16) | a;
}

bool EncodeRgbPng(const uint32_t* pixels, int width, int height, std::vector<unsigned char>* png)
{
    // Emptied before the checks, so a refused picture leaves no old data behind.
    png->clear();
    if (!pixels || width <= 0 || height <= 0 || static_cast<int64_t>(height) * (1 + 3 * static_cast<int64_t>(width)) > kMostBytes) {
        return false;
    }
    // One filter byte is added per row: 100 x 50 pixels take 50 * 301 = 15050 bytes.
    const size_t filteredBytes = static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width));
    std::vector<unsigned char> filtered(filteredBytes);
    FilterRows(pixels, width, height, filtered.data());

    // Never more than stored blocks take, and a few bytes the bit writer may put ahead.
    const size_t zlibMost = 2 + filteredBytes + 5 * (filteredBytes / kBlockBytes + 1) + 4 + 16;
    // Signature 8, IHDR 12 + 13 = 25, then 12 each for the length, type and CRC of IDAT and IEND.
    // The vector is not resized again until the end, so the pointers into it stay valid.
    png->resize(8 + 25 + 12 + zlibMost + 12);
    unsigned char* out = png->data();
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    memcpy(out, signature, 8);
    out += 8;

    unsigned char* header = out;
    // The type goes in at offset 4; EndChunk fills the first four bytes with the length.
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
    unsigned char* z = data + 8;
    z[0] = 0x78;    // deflate, 32 KB window
    z[1] = 0x01;    // the fastest level; (0x78 << 8 | 0x01) is a multiple of 31
    unsigned char* zEnd = Deflate(filtered.data(), filteredBytes, 1 + 3 * static_cast<size_t>(width), z + 2);
    // The check value is taken over the filtered bytes before compression, not over the deflate
    // output.
    Store32Big(zEnd, Adler32(1, filtered.data(), filteredBytes));
    zEnd += 4;
    out = EndChunk(data, static_cast<uint32_t>(zEnd - z));

    memcpy(out + 4, "IEND", 4);
    out = EndChunk(out, 0);
    png->resize(static_cast<size_t>(out - png->data()));
    return true;
}
