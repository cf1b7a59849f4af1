// Pixel lengths from one monitor scale to another.
#include <gtest/gtest.h>
#include "core/dpi_scale.h"

TEST(DpiScale, ScalesToTheNearestPixel)
{
    // Halves go away from zero: 5 * 144 / 96 = 7.5 gives 8, and -5 gives -8. A scale of zero or
    // less leaves the value alone, and 1500000000 * 96 needs more than 32 bits.
    struct {
        int value, newDpi, oldDpi, expected;
    } const cases[] = {
        {8, 96, 96, 8}, {8, 144, 96, 12}, {5, 144, 96, 8}, {-5, 144, 96, -8}, {-12, 144, 96, -18},
        {8, 120, 96, 10}, {7, 120, 96, 9}, {12, 96, 144, 8}, {8, 96, 144, 5}, {100, 192, 96, 200},
        {3, 0, 96, 3}, {3, 96, -1, 3}, {1500000000, 96, 192, 750000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ScaleByDpi(c.value, c.newDpi, c.oldDpi)) << c.value << " " << c.newDpi << "/" << c.oldDpi;
    }
}

TEST(DpiScale, NeighbouringRectanglesStayNeighbours)
{
    const RECT left = {10, 7, 55, 27};
    const RECT right = {55, 7, 101, 27};
    // Scaling widths instead of edges would open gaps: at 168, 10 becomes 18 and the width 45
    // becomes 79, ending at 97, while the shared edge 55 becomes 96.
    for (int dpi : {96, 120, 144, 168, 192, 288}) {
        const RECT a = ScaleRectByDpi(left, dpi, 96);
        const RECT b = ScaleRectByDpi(right, dpi, 96);
        EXPECT_EQ(a.right, b.left) << dpi;
        EXPECT_EQ(a.top, b.top) << dpi;
        // And back again.
        const RECT back = ScaleRectByDpi(a, 96, dpi);
        EXPECT_EQ(left.left, back.left) << dpi;
        EXPECT_EQ(left.right, back.right) << dpi;
        EXPECT_EQ(left.bottom, back.bottom) << dpi;
    }
}
