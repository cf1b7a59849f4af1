/*
 * Loads the corpus into memory. LoadSnapCorpus sorts the lines of corners.txt into pictures,
 * corners and quiet points, then has ReadBmp decode each listed picture. Both open files through
 * OpenUtf8, which takes UTF-8 paths, and Utf8Of turns a wide command-line argument into one.
 * Decoded pixels are 0xRRGGBB, top row first, whatever the file's depth or row order. After a
 * failed load the corpus may be partly filled.
 */
#include "bench/snap_corpus.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Opens a file by its UTF-8 path, whatever the system's code page (the folder may hold any name).
FILE* OpenUtf8(const std::string& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wide(path.size() + 1, L'\0');
    // UTF-16 never needs more units than UTF-8 has bytes, so the buffer suffices. The length -1
    // includes the terminator in the count; a failed conversion returns 0 and leaves the string
    // empty.
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()))));
    if (wide.empty()) {
        return nullptr;
    }
    const std::wstring wideMode(mode, mode + strlen(mode));
    return _wfopen(wide.c_str(), wideMode.c_str());
#else
    return fopen(path.c_str(), mode);
#endif
}

// Reads n bytes, at most 4, lowest first, by starting at the last: 36 04 gives 0x0436. The caller
// makes sure that they exist.
uint32_t Le(const unsigned char* p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

} // namespace

std::string Utf8Of(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; *p; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        // A pair of UTF-16 surrogates where wchar_t has 16 bits.
        if (c >= 0xd800 && c < 0xdc00 && p[1] >= 0xdc00 && p[1] < 0xe000) {
            // For example d83d de00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600. Looking at p[1]
            // stays within the text, since p is not yet at the terminator.
            c = 0x10000 + ((c - 0xd800) << 10) + (static_cast<uint32_t>(p[1]) - 0xdc00);
            ++p;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example 0xe9 becomes c3 a9: the top bits go into the lead byte, then six bits
            // into each following byte.
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// Reads an uncompressed 8-bit (palette) or 24-bit BMP.
bool ReadBmp(const std::string& path, CSnapImage& image)
{
    FILE* f = OpenUtf8(path, "rb");
    if (!f) {
        return false;
    }
    std::vector<unsigned char> b;
    unsigned char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), f)) > 0) {
        b.insert(b.end(), chunk, chunk + got);
    }
    fclose(f);
    // 54 bytes are the 14 of the file header and 40 of the info header, so the fixed offsets read
    // below exist.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        return false;
    }
    const uint32_t offset = Le(&b[10], 4);
    const uint32_t header = Le(&b[14], 4);
    const int width = static_cast<int>(Le(&b[18], 4));
    int height = static_cast<int>(Le(&b[22], 4));
    const int bits = static_cast<int>(Le(&b[28], 2));
    // A positive height means that the bottom row is stored first, a negative one the top row.
    const bool bottomUp = height > 0;
    height = height > 0 ? height : -height;
    if (Le(&b[30], 4) != 0 || (bits != 8 && bits != 24) || width <= 0) {
        return false;
    }
    uint32_t colours = Le(&b[46], 4);
    if (bits == 8 && colours == 0) {
        colours = 256;
    }
    const size_t palette = 14 + header;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
    const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (offset + stride * height > b.size()) {
        return false;
    }
    ResizeSnapImage(image, width, height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = &b[offset + stride * (bottomUp ? height - 1 - y : y)];
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = bits == 24 ? row + 3 * x : &b[palette + 4 * static_cast<size_t>(row[x])];
            if (bits == 8 && row[x] >= colours) {
                return false;
            }
            image.pixels[static_cast<size_t>(y * width + x)] =
                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
    }
    return true;
}

bool LoadSnapCorpus(const std::string& folder, CSnapCorpus& corpus)
{
    FILE* list = OpenUtf8(folder + "/corners.txt", "r");
    if (!list) {
        fprintf(stderr, "cannot read %s/corners.txt\n", folder.c_str());
        return false;
    }
    char line[256];
    while (fgets(line, sizeof(line), list)) {
        char kind[32], name[96], cls[32], mark[32] = "";
        double x, y;
        // A corner line also yields three words here, its x read as text, so the kind must be
        // compared too. The second pattern accepts four fields because the mark is optional; any
        // kind but "corner" goes to the quiet points.
        if (sscanf(line, "%31s %95s %31s", kind, name, cls) == 3 && strcmp(kind, "picture") == 0) {
            corpus.classOf[name] = cls;
            corpus.order.push_back(name);
        } else if (sscanf(line, "%31s %95s %lf %lf %31s", kind, name, &x, &y, mark) >= 4) {
            (strcmp(kind, "corner") == 0 ? corpus.corners : corpus.quiet)
                .push_back({name, x, y, strcmp(mark, "faint") == 0});
        }
    }
    fclose(list);
    for (const std::string& name : corpus.order) {
        if (!ReadBmp(folder + "/" + name + ".bmp", corpus.pictures[name])) {
            fprintf(stderr, "cannot read %s.bmp\n", name.c_str());
            return false;
        }
    }
    return true;
}
