// The still of a frozen desktop: rectangles read out of the monitors' pictures across monitors,
// into gaps and off the desktop; the frame along a monitor's edge; the panel's caption live or frozen.
#include <gtest/gtest.h>
#include <stdint.h>
#include <vector>
#include "core/still_picture.h"

namespace {

// A picture whose every pixel tells where it lies on the desktop.
std::vector<uint32_t> Pattern(const RECT& bounds)
{
    std::vector<uint32_t> bits;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            bits.push_back(static_cast<uint32_t>((x + 3000) & 0xfff) << 12 | static_cast<uint32_t>((y + 3000) & 0xfff));
        }
    }
    return bits;
}

uint32_t PatternAt(int x, int y)
{
    return static_cast<uint32_t>((x + 3000) & 0xfff) << 12 | static_cast<uint32_t>((y + 3000) & 0xfff);
}

} // namespace

// Two monitors side by side, the second smaller and left of the primary (negative coordinates),
// with a gap below it: a rectangle across both, into the gap and beyond the desktop.
TEST(StillPicture, ARectangleAcrossMonitorsGapsAndTheDesktopsEdge)
{
    const RECT primary = {0, 0, 1280, 1024};
    const RECT second = {-1024, 0, 0, 768};
    const std::vector<uint32_t> a = Pattern(primary);
    const std::vector<uint32_t> b = Pattern(second);
    const CStillPart parts[2] = {{primary, a.data()}, {second, b.data()}};
    const struct { RECT area; } cases[] = {
        {{-10, 700, 10, 800}},       // across both monitors and into the gap below the second
        {{-1030, -5, -1020, 5}},     // off the desktop's left and top edges
        {{1275, 1019, 1285, 1030}},  // off the right and bottom edges
        {{100, 200, 101, 201}},      // one pixel
        {{-600, 300, 600, 400}},     // wide, through the middle of both
    };
    const uint32_t gap = 0x00123456;
    for (const auto& c : cases) {
        const RECT& area = c.area;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        // A destination wider than the area: the rest of each row stays as it was.
        const int stride = width + 3;
        std::vector<uint32_t> dest(static_cast<size_t>(stride) * height, 0xdeadbeef);
        CopyFromStill(parts, 2, area, dest.data(), stride, gap);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < stride; ++x) {
                const int dx = area.left + x;
                const int dy = area.top + y;
                const bool onA = dx >= 0 && dx < 1280 && dy >= 0 && dy < 1024;
                const bool onB = dx >= -1024 && dx < 0 && dy >= 0 && dy < 768;
                const uint32_t want = x >= width ? 0xdeadbeef : (onA || onB ? PatternAt(dx, dy) : gap);
                ASSERT_EQ(want, dest[static_cast<size_t>(y) * stride + x]) << "at (" << dx << ", " << dy << ")";
            }
        }
    }
}

TEST(StillPicture, NothingToCopyLeavesTheDestinationAlone)
{
    const RECT primary = {0, 0, 4, 4};
    const std::vector<uint32_t> a = Pattern(primary);
    const CStillPart part = {primary, a.data()};
    uint32_t dest[4] = {1, 2, 3, 4};
    const RECT empty = {2, 2, 2, 3};
    CopyFromStill(&part, 1, empty, dest, 2, 0);
    EXPECT_EQ(1u, dest[0]);
    EXPECT_EQ(4u, dest[3]);
}

// The frame: 3 pixels at 100 %, more at higher scales, never less than one; four strips that
// cover the monitor's edge exactly once and nothing inside it.
TEST(StillPicture, TheFrameCoversTheEdgeOnce)
{
    EXPECT_EQ(3, StillFrameWidth(96));
    EXPECT_EQ(5, StillFrameWidth(144));
    EXPECT_EQ(6, StillFrameWidth(192));
    EXPECT_EQ(1, StillFrameWidth(10));
    EXPECT_EQ(3, StillFrameWidth(0));    // a scale that cannot be told: the 100 % width
    const RECT bounds = {1280, -100, 1380, 40};
    for (int width : {1, 3, 6}) {
        RECT strips[4];
        StillFrameStrips(bounds, width, strips);
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            for (int x = bounds.left; x < bounds.right; ++x) {
                int covered = 0;
                for (const RECT& s : strips) {
                    covered += x >= s.left && x < s.right && y >= s.top && y < s.bottom ? 1 : 0;
                }
                const bool edge = x < bounds.left + width || x >= bounds.right - width || y < bounds.top + width ||
                                  y >= bounds.bottom - width;
                ASSERT_EQ(edge ? 1 : 0, covered) << width << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(StillPicture, ThePanelsCaptionLiveOrFrozen)
{
    EXPECT_TRUE(IsPanelCaption(L"Kowrel"));
    EXPECT_TRUE(IsPanelCaption(L"Kowrel \u2013 frozen"));
    EXPECT_TRUE(IsPanelCaption(L"Kowrel \u2013 \u505c\u6b62\u4e2d"));
    EXPECT_FALSE(IsPanelCaption(L"Kowrel \u2013 "));
    EXPECT_FALSE(IsPanelCaption(L"Kowrel - frozen"));
    EXPECT_FALSE(IsPanelCaption(L"Kowrelx"));
    EXPECT_FALSE(IsPanelCaption(L"About Kowrel"));
    EXPECT_FALSE(IsPanelCaption(L"Results - Kowrel"));
    EXPECT_FALSE(IsPanelCaption(L""));
    EXPECT_FALSE(IsPanelCaption(nullptr));
}
