// The chunks' check value of the own PNG encoder against values computed elsewhere, and the chunks it
// writes.
#include <gtest/gtest.h>
#include <ctype.h>
#include <string.h>
#include <ostream>
#include <string>
#include <vector>
#include "core/png_encode.h"

namespace {

// Checks Crc32 against values worked out with Python's zlib, then takes the bytes of EncodeRgbPng
// apart. The table of cases feeds one parameterised test, which computes each check value in one
// go and again in two parts. The encoder's tests lean on that: the IDAT check value is compared
// with what Crc32 itself gives, while those of IHDR and IEND are fixed bytes. The compressed
// pixels are not unpacked, so a wrong colour or row order would pass here.
struct CheckCase {
    const char* name;
    std::string bytes;
    uint32_t crc;      // python3 -c "import zlib; print(hex(zlib.crc32(B)))"
};

// The cast makes values from 128 up negative where char is signed; the test reads the string back
// as unsigned char, so Crc32 sees 0 to 255. 20 times gives 5120 bytes.
std::string AllBytes(int times)
{
    std::string s;
    for (int t = 0; t < times; ++t) {
        for (int i = 0; i < 256; ++i) {
            s.push_back(static_cast<char>(i));
        }
    }
    return s;
}

const CheckCase kCheckCases[] = {
    {"empty", "", 0x0u},
    {"one letter", "a", 0xe8b7be43u},
    {"the usual digits", "123456789", 0xcbf43926u},
    {"the end chunk's type", "IEND", 0xae426082u},
    {"a sentence", "The quick brown fox jumps over the lazy dog", 0x414fa339u},
    // B = bytes(range(256))*20
    {"every byte 20 times", AllBytes(20), 0x670222cbu},
    // B = b'\xff'*100000
    {"100000 bytes 0xff", std::string(100000, '\xff'), 0x68c6cec4u},
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the one of CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class PngCheckValues : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PngCheckValues, EqualThoseComputedElsewhere)
{
    const CheckCase& c = GetParam();
    const unsigned char* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    EXPECT_EQ(c.crc, Crc32(0, data, c.bytes.size()));
    // Carried on over two parts split at an odd place, the same.
    const size_t half = c.bytes.size() / 2 + (c.bytes.size() > 2 ? 1 : 0);
    // The nine digits split into 5 and 4. "a" splits into 0 and 1, so an empty first part has to
    // leave the starting value as it is.
    EXPECT_EQ(c.crc, Crc32(Crc32(0, data, half), data + half, c.bytes.size() - half));
}

INSTANTIATE_TEST_SUITE_P(Known, PngCheckValues, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each must be unique: "the end chunk's type" becomes
                             // the_end_chunk_s_type.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name.push_back(isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
                             }
                             return name;
                         });

uint32_t Big32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

TEST(PngEncode, WritesSignatureHeaderAndEndWithTheirCheckValues)
{
    const uint32_t pixels[6] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0x00123456u, 0x00ffffffu, 0};
    std::vector<unsigned char> png;
    ASSERT_TRUE(EncodeRgbPng(pixels, 3, 2, &png));
    ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_EQ(0, memcmp(png.data(), signature, 8));
    // IHDR: 3 x 2, 8 bits, RGB, deflate, filters, no interlace.
    // python3 -c "import zlib; print(hex(zlib.crc32(b'IHDR'+bytes([0,0,0,3,0,0,0,2,8,2,0,0,0]))))"
    const unsigned char header[8 + 13 + 4] = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 3, 0, 0, 0, 2,
                                              8, 2, 0, 0, 0, 0x12, 0x16, 0xf1, 0x4d};
    EXPECT_EQ(0, memcmp(png.data() + 8, header, sizeof(header)));
    // Then one IDAT whose length reaches up to IEND, its CRC over type and data, a zlib header.
    const unsigned char* idat = png.data() + 8 + sizeof(header);
    ASSERT_EQ(0, memcmp(idat + 4, "IDAT", 4));
    const uint32_t length = Big32(idat);
    // Stops the test if the length is wrong, since the next line uses it to find the check value.
    ASSERT_EQ(png.size(), 8 + sizeof(header) + 12 + length + 12);
    EXPECT_EQ(Big32(idat + 8 + length), Crc32(0, idat + 4, 4 + length));
    EXPECT_EQ(0x78, idat[8]);
    EXPECT_EQ(0u, (idat[8] * 256u + idat[9]) % 31u);
    const unsigned char end[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    EXPECT_EQ(0, memcmp(png.data() + png.size() - 12, end, 12));
}

TEST(PngEncode, RefusesAnEmptyPicture)
{
    const uint32_t pixel = 0;
    // Filled beforehand, so that an empty vector afterwards shows the refusal cleared it.
    std::vector<unsigned char> png(3, 1);
    EXPECT_FALSE(EncodeRgbPng(&pixel, 0, 5, &png));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(EncodeRgbPng(&pixel, 5, 0, &png));
    EXPECT_FALSE(EncodeRgbPng(nullptr, 1, 1, &png));
}

TEST(PngEncode, TakesZlibsLevelsOnly)
{
    const uint32_t pixels[4] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0x00123456u};
    std::vector<unsigned char> png(3, 1);
    // zlib itself knows level 0, storing without compression; the encoder refuses it.
    EXPECT_FALSE(EncodeRgbPng(pixels, 2, 2, &png, 0));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(EncodeRgbPng(pixels, 2, 2, &png, 10));
    for (int level = 1; level <= 9; ++level) {
        EXPECT_TRUE(EncodeRgbPng(pixels, 2, 2, &png, level)) << level;
    }
}

} // namespace
