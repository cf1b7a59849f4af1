// The clipboard's PNG: the own encoder (core/png_encode, zlib) at each of zlib's levels beside the
// Windows Imaging Component's, on 1280 x 1024 pictures of three kinds: a drawing (the screen
// pictures of bench/snap-corpus tiled), a photograph (its photos tiled, no photo twice in a row of
// tiles) and noise. Prints the median time of each, the bytes, and the ratios; the PNG of the level
// the clipboard uses is read back by the imaging component and compared with the picture.
// Usage: kowrel_png_bench CORPUS_FOLDER
#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "picture/picture_output.h"
#include "bench/snap_corpus.h"
#include "core/png_encode.h"
#include "screen/pixel_bitmap.h"
#include <objbase.h>
#include <wincodec.h>

namespace {

const int kWidth = 1280;
const int kHeight = 1024;
// Odd, so that the median is one measured time with as many runs below it as above.
const int kRuns = 11;

// Milliseconds on the performance counter, which has no fixed zero: only the difference of two
// calls means anything.
double NowMs()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Takes a copy, so sorting leaves the caller's order alone. With 11 values it returns index 5 of
// the sorted list. The list must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Tiles of the pictures, tile (i, j) the picture (i + 2 j) mod count.
bool Tiled(const std::string& folder, const std::vector<std::string>& names, CPixelBitmap* out)
{
    std::vector<CSnapImage> tiles(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        if (!ReadBmp(folder + "/" + names[k] + ".bmp", tiles[k])) {
            fprintf(stderr, "cannot read %s\n", names[k].c_str());
            return false;
        }
    }
    // The first picture sets the cell size for all. A larger picture is cropped to the cell, and a
    // smaller one repeats inside it through the second modulo below.
    const int tw = tiles[0].width;
    const int th = tiles[0].height;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // With seven pictures the first row of tiles runs 0, 1, 2 and on, and the second
            // starts at 2, so equal pictures do not stand in columns. The count must not be zero.
            const CSnapImage& t = tiles[(x / tw + 2 * (y / th)) % tiles.size()];
            out->bits[static_cast<size_t>(y) * kWidth + x] =
                t.pixels[static_cast<size_t>(y % th % t.height) * t.width + x % tw % t.width] & 0xffffffu;
        }
    }
    return true;
}

// Fills the picture from a linear congruential generator with a fixed seed, so every run of the
// benchmark encodes the same noise. The unsigned product wraps at 32 bits by design.
void Noise(CPixelBitmap* out)
{
    uint32_t state = 12345;
    for (size_t i = 0; i < static_cast<size_t>(kWidth) * kHeight; ++i) {
        state = state * 1664525u + 1013904223u;
        // The lowest eight bits are shifted out because in such a generator they repeat after
        // short periods, which a compressor could exploit.
        out->bits[i] = (state >> 8) & 0xffffffu;
    }
}

// The own PNG read back by the imaging component equals the picture.
bool ReadsBack(const std::vector<unsigned char>& png, const CPixelBitmap& picture)
{
    const CLSID factoryId = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
    const GUID bgr32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0e}};
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    // The chain stops at the first failure and leaves the later pointers null, which is why each
    // release below tests its pointer. The stream reads the bytes of png in place, so png must
    // stay unchanged until the stream is released.
    bool ok = SUCCEEDED(CoCreateInstance(factoryId, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                         reinterpret_cast<void**>(&factory))) &&
              SUCCEEDED(factory->CreateStream(&stream)) &&
              SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) &&
              SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
              SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
              SUCCEEDED(converter->Initialize(frame, bgr32, WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom)) &&
              SUCCEEDED(converter->CopyPixels(nullptr, kWidth * 4, static_cast<UINT>(pixels.size() * 4),
                                              reinterpret_cast<BYTE*>(pixels.data())));
    // A failed decode skips the loop, as pixels then holds no picture. The top byte is masked off
    // on both sides, so a difference there does not count.
    for (size_t i = 0; ok && i < pixels.size(); ++i) {
        ok = (pixels[i] & 0xffffffu) == (picture.bits[i] & 0xffffffu);
    }
    if (converter) converter->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (stream) stream->Release();
    if (factory) factory->Release();
    return ok;
}

// Times the imaging component first, because every level's line divides by its median time and its
// size. Each run encodes the same picture again into the same vector, and the size printed is that
// of the last run.
void Measure(const char* kind, const CPixelBitmap& picture)
{
    std::vector<double> wic;
    std::vector<unsigned char> wicPng;
    for (int run = 0; run < kRuns; ++run) {
        const double start = NowMs();
        EncodePng(picture, &wicPng);
        wic.push_back(NowMs() - start);
    }
    printf("  %-10s WIC %7.1f ms %9zu bytes\n", kind, Median(wic), wicPng.size());
    // The size of the rows before compression: PNG puts one filter byte before each row of three
    // bytes per pixel, here 1024 * (1 + 3840) = 3933184 bytes.
    const double raw = static_cast<double>(kHeight) * (1 + 3.0 * kWidth);
    for (int level = 1; level <= 9; ++level) {
        std::vector<double> own;
        std::vector<unsigned char> ownPng;
        for (int run = 0; run < kRuns; ++run) {
            const double start = NowMs();
            EncodeRgbPng(picture.bits, picture.width, picture.height, &ownPng, level);
            own.push_back(NowMs() - start);
        }
        const bool used = level == kPngLevel;
        // The && keeps the read-back to the level the clipboard uses, and it runs after that
        // level's timing is over, so it does not add to the times.
        printf("  %-10s level %d %6.1f ms %9zu bytes (%5.1f %% of the rows) | time own/WIC %.3f, size own/WIC %.2f%s%s\n",
               kind, level, Median(own), ownPng.size(), 100.0 * ownPng.size() / raw, Median(own) / Median(wic),
               static_cast<double>(ownPng.size()) / wicPng.size(), used ? "  <- the clipboard's" : "",
               used && !ReadsBack(ownPng, picture) ? "  OWN PNG DOES NOT READ BACK" : "");
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: kowrel_png_bench CORPUS_FOLDER\n");
        return 2;
    }
    // Needed before the first COM call on this thread; ReadsBack creates its factory through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string folder = Utf8Of(argv[1]);
    CPixelBitmap picture = {};
    if (!MakePixelBitmap(kWidth, kHeight, &picture)) {
        return 1;
    }
    printf("clipboard PNG of a %d x %d picture, median of %d runs (WIC: the file's encoder; own: zlib's level 1 to 9):\n",
           kWidth, kHeight, kRuns);
    // All three kinds reuse the one bitmap, each overwriting every pixel of the last. If a picture
    // cannot be read, its kind is left out and the others are still measured.
    if (Tiled(folder, {"screen-notepad", "screen-regedit", "screen-winecfg"}, &picture)) {
        Measure("drawing", picture);
    }
    if (Tiled(folder, {"photo-astronaut", "photo-camera", "photo-coffee", "photo-coins", "photo-motorcycle",
                       "photo-page", "photo-text"},
              &picture)) {
        Measure("photo", picture);
    }
    Noise(&picture);
    Measure("noise", picture);
    FreePixelBitmap(&picture);
    CoUninitialize();
    return 0;
}
