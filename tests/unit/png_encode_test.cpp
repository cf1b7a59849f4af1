// The own PNG encoder's pictures read back by the Windows Imaging Component, pixel for pixel.
#include <gtest/gtest.h>
#include <ctype.h>
#include <stdint.h>
#include <ostream>
#include <string>
#include <vector>
#include "core/png_encode.h"
#include "support/png_decode.h"

namespace {

struct CPicture {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

CPicture Blank(int width, int height, uint32_t colour)
{
    CPicture p = {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
    return p;
}

CPicture Noise(int width, int height, uint32_t seed)
{
    CPicture p = Blank(width, height, 0);
    for (uint32_t& v : p.pixels) {
        v = NextRandom(&seed) & 0xffffffu;
    }
    return p;
}

CPicture Gradient(int width, int height)
{
    CPicture p = Blank(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t r = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
            const uint32_t g = static_cast<uint32_t>(y * 255 / (height > 1 ? height - 1 : 1));
            const uint32_t b = static_cast<uint32_t>((x + y) & 0xff);
            p.pixels[static_cast<size_t>(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return p;
}

// Flat areas, boxes, thin lines and a few text-like dots: long runs and short repeats.
CPicture Drawing(int width, int height)
{
    CPicture p = Blank(width, height, 0xf0f0f0u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t& v = p.pixels[static_cast<size_t>(y) * width + x];
            if (x > width / 8 && x < width / 2 && y > height / 6 && y < height / 2) {
                v = 0x3366ccu;
            }
            if (x == y || x == width - 1 - y / 2 || y % 37 == 0) {
                v = 0x000000u;
            }
            if ((y / 3) % 9 == 4 && (x / 2) % 5 < 3 && x > width / 2) {
                v = 0x202020u + static_cast<uint32_t>(x % 3);
            }
        }
    }
    return p;
}

// Rows of noise, each twice in a row: the second filtered by Up to zeros.
CPicture RepeatedRows(int width, int height)
{
    CPicture p = Noise(width, height, 99);
    for (int y = 1; y < height; y += 2) {
        for (int x = 0; x < width; ++x) {
            p.pixels[static_cast<size_t>(y) * width + x] = p.pixels[static_cast<size_t>(y - 1) * width + x];
        }
    }
    return p;
}

// A short pattern whose period does not divide the width: repeats run across row ends.
CPicture Stripes(int width, int height, int period)
{
    CPicture p = Blank(width, height, 0);
    const uint32_t colours[7] = {0xff0000u, 0x00ff00u, 0x0000ffu, 0x808080u, 0x123456u, 0xfedcbau, 0x000001u};
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        p.pixels[i] = colours[(i % static_cast<size_t>(period)) % 7];
    }
    return p;
}

// The first rows of noise over and over: from the second row on the filtered bytes repeat every
// rows * (1 + 3 * width) bytes, at, just inside or just beyond the 32768 bytes a match may reach.
CPicture PeriodicRows(int width, int height, int rows)
{
    CPicture p = Noise(width, height, 7);
    for (int y = rows; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.pixels[static_cast<size_t>(y) * width + x] = p.pixels[static_cast<size_t>(y % rows) * width + x];
        }
    }
    return p;
}

struct EncodeCase {
    const char* name;
    CPicture picture;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<EncodeCase> Cases()
{
    return {
        {"one pixel", Blank(1, 1, 0x123456u)},
        {"one pixel black", Blank(1, 1, 0)},
        {"one column", Noise(1, 300, 1)},
        {"one row", Noise(300, 1, 2)},
        {"one row long flat", Blank(70000, 1, 0xabcdefu)},
        {"odd width 7", Gradient(7, 5)},
        {"odd width 333", Drawing(333, 171)},
        {"flat", Blank(640, 480, 0xffffffu)},
        {"gradient", Gradient(513, 257)},
        {"drawing", Drawing(1280, 400)},
        {"noise", Noise(401, 399, 3)},
        {"repeated rows", RepeatedRows(257, 64)},
        {"matches across row ends", Stripes(13, 200, 5)},
        {"matches across row ends wide", Stripes(1001, 30, 7)},
        // 1 + 3 * 341 = 1024 bytes a row
        {"repeats 32768 bytes back", PeriodicRows(341, 200, 32)},
        {"repeats 33792 bytes back", PeriodicRows(341, 200, 33)},
        // 1 + 3 * 50 = 151 bytes a row, 217 * 151 = 32767
        {"repeats 32767 bytes back", PeriodicRows(50, 700, 217)},
        {"larger than the window and a block", Drawing(1500, 900)},
    };
}

class PngEncodeRead : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PngEncodeRead, DecodesToEveryPixel)
{
    const CPicture& p = GetParam().picture;
    std::vector<unsigned char> png;
    ASSERT_TRUE(EncodeRgbPng(p.pixels.data(), p.width, p.height, &png));
    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePng(png, &decoded));
    ASSERT_EQ(p.width, decoded.width);
    ASSERT_EQ(p.height, decoded.height);
    size_t wrong = 0;
    size_t first = 0;
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        if (decoded.pixels[i] != p.pixels[i]) {
            first = wrong++ ? first : i;
        }
    }
    EXPECT_EQ(0u, wrong) << "first wrong pixel at (" << first % p.width << ", " << first / p.width << "): "
                         << std::hex << decoded.pixels[first] << " for " << p.pixels[first];
    // Never much more than the rows themselves take (noise goes into stored blocks).
    const size_t rowBytes = static_cast<size_t>(p.height) * (1 + 3 * static_cast<size_t>(p.width));
    EXPECT_LE(png.size(), rowBytes + rowBytes / 1000 + 80);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngEncodeRead, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EncodeCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 name.push_back(isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
                             }
                             return name;
                         });

struct ShrinkCase {
    const char* name;
    CPicture picture;
    size_t mostPerThousand;    // of the rows' own bytes
};

// Pictures with repeats come out much smaller: matches are found, also far back, and used.
TEST(PngEncode, PicturesWithRepeatsShrink)
{
    const ShrinkCase cases[] = {
        {"flat", Blank(640, 480, 0x336699u), 20},
        {"drawing", Drawing(1280, 400), 60},
        {"repeated rows", RepeatedRows(257, 64), 560},
        // Only a distance of 31744 bytes finds these repeats (zlib reaches 32506 back).
        {"repeats 31744 bytes back", PeriodicRows(341, 600, 31), 200},
    };
    for (const ShrinkCase& c : cases) {
        std::vector<unsigned char> png;
        ASSERT_TRUE(EncodeRgbPng(c.picture.pixels.data(), c.picture.width, c.picture.height, &png)) << c.name;
        const size_t rowBytes = static_cast<size_t>(c.picture.height) * (1 + 3 * static_cast<size_t>(c.picture.width));
        EXPECT_LE(png.size() * 1000, rowBytes * c.mostPerThousand) << c.name << ": " << png.size() << " of " << rowBytes;
    }
}

} // namespace
