// The loupe's magnified square from known pixels: blocks of zoom x zoom in the right places,
// the faint grid from 6x, and the outline around the tip pixel.
#include <gtest/gtest.h>
#include <stdint.h>
#include <vector>
#include "core/loupe_picture.h"

namespace {

const uint32_t kLight = 0xE6E6E6;
const uint32_t kDark = 0x1E3C96;
const uint32_t kOdd = 0xFAC800;     // the one pixel of its own colour
const int kStride = kLoupeSourceMax;

// A one-pixel checkerboard around the tip at (before, before), with the odd pixel 3 left and
// 2 above the tip.
std::vector<uint32_t> Source(const CLoupeGrid& g, uint32_t tip)
{
    std::vector<uint32_t> s(kStride * kStride, 0);
    for (int y = 0; y < g.side; ++y) {
        for (int x = 0; x < g.side; ++x) {
            s[y * kStride + x] = ((x + y) % 2 == 0) ? kLight : kDark;
        }
    }
    s[(g.before - 2) * kStride + g.before - 3] = kOdd;
    s[g.before * kStride + g.before] = tip;
    return s;
}

struct CFrame {
    std::vector<uint32_t> pixels;
    int stride;
    uint32_t At(int x, int y) const { return pixels[(y + 3) * stride + x + 5]; }    // square at (5, 3)
};

CFrame Render(const std::vector<uint32_t>& source, const CLoupeGrid& g)
{
    CFrame f;
    f.stride = kLoupeView + 10;
    f.pixels.assign(static_cast<size_t>(f.stride) * (kLoupeView + 6), 0x123456);
    RenderLoupeSquare(source.data(), kStride, g, f.pixels.data(), f.stride, 5, 3);
    return f;
}

bool OnOutline(const CLoupeGrid& g, int x, int y)
{
    const int lo = g.tipCell - 2;
    const int hi = g.tipCell + g.zoom + 1;
    const bool inOuter = x >= lo && x <= hi && y >= lo && y <= hi;
    const bool inCell = x >= g.tipCell && x < g.tipCell + g.zoom && y >= g.tipCell && y < g.tipCell + g.zoom;
    return inOuter && !inCell;
}

} // namespace

TEST(LoupePicture, EveryPixelOfTheSquareShowsItsSourcePixel)
{
    for (int zoom = kLoupeZoomMin; zoom <= kLoupeZoomMax; ++zoom) {
        const CLoupeGrid g = LoupeGridFor(zoom);
        const std::vector<uint32_t> source = Source(g, 0xFF0000);
        const CFrame f = Render(source, g);
        int oddSeen = 0;
        for (int y = 0; y < kLoupeView; ++y) {
            for (int x = 0; x < kLoupeView; ++x) {
                if (OnOutline(g, x, y)) {
                    continue;
                }
                const int sx = (x - g.origin) / zoom;
                const int sy = (y - g.origin) / zoom;
                const bool gridLine = zoom >= 6 && ((x - g.origin) % zoom == 0 || (y - g.origin) % zoom == 0);
                const uint32_t p = source[sy * kStride + sx];
                ASSERT_EQ(gridLine ? GridPixel(p) : p, f.At(x, y)) << "zoom " << zoom << " at " << x << "," << y;
                oddSeen += f.At(x, y) == kOdd ? 1 : 0;
            }
        }
        // The odd pixel is one whole block (less its grid line) three blocks left of and two above the tip's.
        const int inner = zoom >= 6 ? zoom - 1 : zoom;
        EXPECT_EQ(inner * inner, oddSeen) << zoom;
        const int ox = g.tipCell - 3 * zoom + zoom / 2;
        const int oy = g.tipCell - 2 * zoom + zoom / 2;
        EXPECT_EQ(kOdd, f.At(ox, oy)) << zoom;
        // Nothing is drawn outside the square.
        EXPECT_EQ(0x123456u, f.pixels[2 * f.stride + 5]);
        EXPECT_EQ(0x123456u, f.pixels[(3 + kLoupeView) * f.stride + 5]);
        EXPECT_EQ(0x123456u, f.pixels[3 * f.stride + 4]);
        EXPECT_EQ(0x123456u, f.pixels[3 * f.stride + 5 + kLoupeView]);
    }
}

TEST(LoupePicture, TheTipPixelIsOutlinedInTwoContrastingRings)
{
    const struct { uint32_t tip; uint32_t inner; uint32_t outer; } cases[] = {
        {0xFF0000, 0xFFFFFF, 0x000000},    // red is dark: a white ring next to it, black outside
        {0xFFFF00, 0x000000, 0xFFFFFF},
        {0x000000, 0xFFFFFF, 0x000000},
        {0xFFFFFF, 0x000000, 0xFFFFFF},
    };
    for (int zoom : {2, 5, 8, 16}) {
        const CLoupeGrid g = LoupeGridFor(zoom);
        for (const auto& c : cases) {
            const CFrame f = Render(Source(g, c.tip), g);
            const int first = g.tipCell;
            const int last = g.tipCell + zoom - 1;
            for (int i = first - 1; i <= last + 1; ++i) {
                EXPECT_EQ(c.inner, f.At(i, first - 1));
                EXPECT_EQ(c.inner, f.At(i, last + 1));
                EXPECT_EQ(c.inner, f.At(first - 1, i));
                EXPECT_EQ(c.inner, f.At(last + 1, i));
            }
            for (int i = first - 2; i <= last + 2; ++i) {
                EXPECT_EQ(c.outer, f.At(i, first - 2));
                EXPECT_EQ(c.outer, f.At(i, last + 2));
                EXPECT_EQ(c.outer, f.At(first - 2, i));
                EXPECT_EQ(c.outer, f.At(last + 2, i));
            }
            // Inside the rings the tip pixel's own colour (its grid line tinted from 6x).
            EXPECT_EQ(c.tip, f.At(last, last)) << zoom;
            EXPECT_EQ(zoom >= 6 ? GridPixel(c.tip) : c.tip, f.At(first, first)) << zoom;
        }
    }
}

TEST(LoupePicture, GridIsFaintAndPixelsConvert)
{
    EXPECT_EQ(0xACACACu, GridPixel(0xE6E6E6));     // light: a quarter toward black
    EXPECT_EQ(0x566CB0u, GridPixel(0x1E3C96));     // dark: a quarter toward white
    EXPECT_TRUE(IsLightPixel(0x808080));
    EXPECT_FALSE(IsLightPixel(0x7F7F7F));
    EXPECT_EQ(0x0A0B0Cu, PixelFromColour(RGB(10, 11, 12)));
    EXPECT_EQ(RGB(10, 11, 12), ColourFromPixel(0x0A0B0C));
}
