// The outline's pixels: lines, circles, their runs, and what a measurement draws.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "core/measure.h"
#include "core/outline_pixels.h"
#include "core/outline_shape.h"
#include "core/view.h"
#include "support/outline_ideal.h"
#include "support/win_test.h"

namespace {

// The box is half-open: right and bottom are the first column and row outside, so the last pixel
// on this screen is (1279, 1023). It serves both as the clip for OutlineSpans and as the screen
// ResolveOutline measures circles against.
const COutlineBox kScreen = {0, 0, 1280, 1024};
// Wide enough that no shape in these tests reaches its edges, so clipping to it keeps every pixel.
const COutlineBox kEverywhere = {-100000, -100000, 100000, 100000};

// A set drops order and repeats, so comparisons made through it say which pixels are covered, not
// how often or in what order they were appended.
CPixelSet AsSet(const std::vector<COutlinePixel>& pixels)
{
    CPixelSet set;
    for (const COutlinePixel& p : pixels) {
        set.insert(std::make_pair(p.x, p.y));
    }
    return set;
}

// A span's right end is exclusive: left 1 and right 4 on row 1 give x = 1, 2 and 3. Overlapping
// spans would go unnoticed here; the exact spans are checked in SpansJoinSortAndClipThePixels.
CPixelSet SpanPixels(const std::vector<COutlineSpan>& spans)
{
    CPixelSet set;
    for (const COutlineSpan& s : spans) {
        for (int x = s.left; x < s.right; ++x) {
            set.insert(std::make_pair(x, s.y));
        }
    }
    return set;
}

// The reference for the clipping in OutlineSpans, with the same half-open edges: a pixel at x ==
// clip.right is outside.
CPixelSet Clipped(const CPixelSet& pixels, const COutlineBox& clip)
{
    CPixelSet set;
    for (const auto& p : pixels) {
        if (p.first >= clip.left && p.first < clip.right && p.second >= clip.top && p.second < clip.bottom) {
            set.insert(p);
        }
    }
    return set;
}

// AppendLinePixels adds to the vector it is given, so each line starts with a fresh one.
CPixelSet Line(int x0, int y0, int x1, int y1)
{
    std::vector<COutlinePixel> pixels;
    AppendLinePixels(x0, y0, x1, y1, &pixels);
    return AsSet(pixels);
}

TEST(OutlinePixels, SmallLinesCoverTheseExactPixels)
{
    // On the line from (0, 0) to (4, 1), x = 2 lies at y = 0.5 and takes 1; towards (4, -1) it
    // lies at -0.5 and takes 0. In a steep line the tie is in x and also goes to the larger value:
    // (0, 0) to (1, 4) takes x = 1 at y = 2.
    struct {
        int x0, y0, x1, y1;
        CPixelSet expected;
    } const cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        // A tie halfway goes to the larger y, whichever way the line is walked.
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 0, 4, -1, {{0, 0}, {1, 0}, {2, 0}, {3, -1}, {4, -1}}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Line(c.x0, c.y0, c.x1, c.y1)) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(OutlinePixels, LinesMatchTheIdealLineInEveryDirection)
{
    // Each point is paired with each, itself included, which gives shallow, steep, diagonal and
    // one-pixel lines, walked both ways.
    const int ends[][2] = {{0, 0}, {37, 5}, {-12, 40}, {100, -3}, {7, 7}, {-50, -50}, {3, 201}, {640, 511}};
    for (const auto& p : ends) {
        for (const auto& q : ends) {
            CPixelSet ideal;
            AddIdealLine(p[0], p[1], q[0], q[1], &ideal);
            const CPixelSet forward = Line(p[0], p[1], q[0], q[1]);
            EXPECT_EQ(ideal, forward) << p[0] << "," << p[1] << " -> " << q[0] << "," << q[1];
            // The set must not depend on which end the walk starts from, even where a pixel is a
            // tie.
            EXPECT_EQ(forward, Line(q[0], q[1], p[0], p[1]));
            // A line has one pixel for each step along its longer axis, plus the start: (0, 0) to
            // (37, 5) has 38. When both ends coincide, major is 0 and one pixel remains.
            const int major = std::max(std::abs(q[0] - p[0]), std::abs(q[1] - p[1]));
            EXPECT_EQ(static_cast<size_t>(major + 1), forward.size());
        }
    }
}

TEST(OutlinePixels, CirclesMatchTheMidpointCircle)
{
    // Written out by hand, so these do not rest on AddIdealCircle. Radius 0 is the centre pixel
    // alone, radius 1 has four pixels and radius 2 has twelve, without the corners such as (2, 2).
    struct {
        int radius;
        CPixelSet expected;
    } const small[] = {
        {0, {{0, 0}}},
        {1, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
        {2, {{2, 0}, {0, 2}, {-2, 0}, {0, -2}, {2, 1}, {1, 2}, {-1, 2}, {-2, 1},
             {-2, -1}, {-1, -2}, {1, -2}, {2, -1}}},
    };
    for (const auto& c : small) {
        std::vector<COutlinePixel> pixels;
        AppendCirclePixels(0, 0, c.radius, &pixels);
        EXPECT_EQ(c.expected, AsSet(pixels)) << c.radius;
    }
    // The centre is away from the origin and has a negative y, so a mistake in adding the centre
    // or in handling negative coordinates shows. 29, 71 and 158 are also radii in kTriangles.
    for (int radius : {3, 4, 5, 7, 10, 29, 71, 158, 500}) {
        std::vector<COutlinePixel> pixels;
        AppendCirclePixels(300, -20, radius, &pixels);
        CPixelSet ideal;
        AddIdealCircle(300, -20, radius, &ideal);
        EXPECT_EQ(ideal, AsSet(pixels)) << radius;
    }
    std::vector<COutlinePixel> none;
    // A negative radius appends nothing, unlike radius 0, which still gives the centre.
    AppendCirclePixels(0, 0, -1, &none);
    EXPECT_TRUE(none.empty());
}

TEST(OutlinePixels, SpansJoinSortAndClipThePixels)
{
    // Out of order on purpose, with (2, 1) twice, a gap at x = 4 on row 1, and two pixels outside
    // the clip, (9, 9) and (-1, 4).
    std::vector<COutlinePixel> pixels = {
        {3, 1}, {1, 1}, {2, 1}, {2, 1}, {5, 1}, {0, 0}, {9, 9}, {-1, 4}, {4, 7}, {5, 7},
    };
    const COutlineBox clip = {0, 0, 8, 8};
    std::vector<COutlineSpan> spans;
    COutlineBox box;
    PixelSpans(&pixels, clip, &spans, &box);
    // Row 1 holds x = 1, 2, 2, 3 and 5: the repeat is absorbed, 1 to 3 join into [1, 4), and the
    // gap at 4 starts a second span, [5, 6).
    struct { int y, left, right; } const expected[] = {{0, 0, 1}, {1, 1, 4}, {1, 5, 6}, {7, 4, 6}};
    ASSERT_EQ(4u, spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(expected[i].y, spans[i].y) << i;
        EXPECT_EQ(expected[i].left, spans[i].left) << i;
        EXPECT_EQ(expected[i].right, spans[i].right) << i;
    }
    // The box surrounds only the pixels that survive the clip. Its right edge 6 comes from x = 5
    // and its bottom 8 from y = 7; (9, 9) does not stretch it.
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.top);
    EXPECT_EQ(6, box.right);
    EXPECT_EQ(8, box.bottom);

    std::vector<COutlinePixel> outside = {{-5, -5}, {9, 2}};
    // spans and box still hold the previous result, so this also checks that a call replaces them
    // when no pixel is left.
    PixelSpans(&outside, clip, &spans, &box);
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(0, box.right - box.left);
}

// A measurement of g_view's vertices with the reference equal to the scale.
CTriangle Measure(int ax, int ay, int bx, int by, int cx, int cy, bool cShown = true)
{
    // The tests share g_view, so it is reset first; the settings follow the reset so that they are
    // not undone by it.
    ResetView();
    g_view.vertex[2].show = cShown;
    g_view.general.modelRadio = 1;
    g_view.general.unit = 100;
    g_view.scale = 100;
    PlaceVertices(ax, ay, bx, by, cx, cy);
    CTriangle t;
    MeasureTriangle(&t);
    return t;
}

// The vertices of a triangle, and the whole-pixel centres and radii expected for its two circles.
struct CTriangleCase {
    int ax, ay, bx, by, cx, cy;
    int ix, iy, r;      // incircle
    int ox, oy, R;      // circumcircle
};

// In the first, both legs are 100 and the hypotenuse is 141.42. So r = (100 + 100 - 141.42) / 2 =
// 29.29, which gives 29 and the centre 129, 129; R is half the hypotenuse, 70.71, which gives 71,
// around its midpoint 150, 150.
const CTriangleCase kTriangles[] = {
    {100, 100, 200, 100, 100, 200, 129, 129, 29, 150, 150, 71},
    {100, 300, 400, 300, 200, 100, 220, 226, 74, 250, 250, 158},
    {640, 200, 900, 700, 380, 650, 633, 520, 154, 656, 509, 310},
};

TEST(OutlineShape, ATriangleAndItsCirclesCoverTheIdealPixels)
{
    for (const CTriangleCase& c : kTriangles) {
        const CTriangle t = Measure(c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
        COutlineShape shape;
        ResolveOutline(t, c.ax, c.ay, true, true, RGB(1, 2, 3), kScreen, &shape);
        ASSERT_TRUE(shape.lines);
        ASSERT_TRUE(shape.circle[0].shown);
        ASSERT_TRUE(shape.circle[1].shown);
        EXPECT_EQ(c.ix, shape.circle[0].x) << c.ax;
        EXPECT_EQ(c.iy, shape.circle[0].y) << c.ax;
        EXPECT_EQ(c.r, shape.circle[0].radius) << c.ax;
        EXPECT_EQ(c.ox, shape.circle[1].x) << c.ax;
        EXPECT_EQ(c.oy, shape.circle[1].y) << c.ax;
        EXPECT_EQ(c.R, shape.circle[1].radius) << c.ax;
        EXPECT_EQ(RGB(1, 2, 3), shape.colour);

        std::vector<COutlinePixel> pixels;
        std::vector<COutlineSpan> spans;
        COutlineBox box;
        OutlineSpans(shape, kScreen, &pixels, &spans, &box);
        CPixelSet ideal;
        AddIdealTriangle(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, &ideal);
        AddIdealCircle(c.ix, c.iy, c.r, &ideal);
        AddIdealCircle(c.ox, c.oy, c.R, &ideal);
        // These three triangles and their circles lie wholly on the screen, so this removes
        // nothing; shapes that cross the edge have their own test below.
        ideal = Clipped(ideal, kScreen);
        EXPECT_EQ(ideal, SpanPixels(spans)) << c.ax;
        // The clipped pixels have no negative coordinates, so 0 is a valid start for the two
        // maxima. The + 1 below makes right and bottom exclusive, as in the box it is compared
        // with.
        COutlineBox around = {ideal.begin()->first, ideal.begin()->second, 0, 0};
        for (const auto& p : ideal) {
            around.left = std::min(around.left, p.first);
            around.top = std::min(around.top, p.second);
            around.right = std::max(around.right, p.first + 1);
            around.bottom = std::max(around.bottom, p.second + 1);
        }
        EXPECT_EQ(around.left, box.left);
        EXPECT_EQ(around.top, box.top);
        EXPECT_EQ(around.right, box.right);
        EXPECT_EQ(around.bottom, box.bottom);

        // The lines alone, then the circles alone.
        ResolveOutline(t, c.ax, c.ay, true, false, 0, kScreen, &shape);
        // The same vectors are used again, so circle pixels left over from the first call would
        // make the comparison fail.
        OutlineSpans(shape, kScreen, &pixels, &spans, &box);
        CPixelSet lines;
        AddIdealTriangle(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, &lines);
        EXPECT_EQ(lines, SpanPixels(spans));
        ResolveOutline(t, c.ax, c.ay, false, true, 0, kScreen, &shape);
        OutlineSpans(shape, kScreen, &pixels, &spans, &box);
        CPixelSet circles;
        AddIdealCircle(c.ix, c.iy, c.r, &circles);
        AddIdealCircle(c.ox, c.oy, c.R, &circles);
        EXPECT_EQ(Clipped(circles, kScreen), SpanPixels(spans));
    }
}

TEST(OutlineShape, CircleCentresAreWhereTheCentreMarkersGo)
{
    for (const CTriangleCase& c : kTriangles) {
        // Called for what it leaves in g_view, which FormatMeasurement reads; the returned
        // triangle is not needed. The centres are switched on afterwards, because Measure resets
        // the view.
        Measure(c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
        for (int i = 0; i < kCentreCount; ++i) {
            TenAt(kIncentre + i)->show = true;
        }
        wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
        CCentreSpot spots[kCentreCount];
        FormatMeasurement(kScreen.right, kScreen.bottom, texts, spots);
        EXPECT_EQ(c.ix, spots[0].x);
        EXPECT_EQ(c.iy, spots[0].y);
        EXPECT_EQ(c.ox, spots[1].x);
        EXPECT_EQ(c.oy, spots[1].y);
    }
}

TEST(OutlineShape, NothingIsDrawnForATriangleThatIsNotProper)
{
    // The collinear points step by (100, 50) twice, so the area is exactly 0. The last case is a
    // proper triangle apart from its hidden C, so only the show flag can make it draw nothing.
    struct {
        const char* name;
        int ax, ay, bx, by, cx, cy;
        bool cShown;
    } const cases[] = {
        {"collinear", 100, 100, 200, 150, 300, 200, true},
        {"B on A", 100, 100, 100, 100, 300, 200, true},
        {"all on one pixel", 50, 50, 50, 50, 50, 50, true},
        {"C hidden", 100, 100, 200, 100, 100, 200, false},
    };
    for (const auto& c : cases) {
        const CTriangle t = Measure(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.cShown);
        COutlineShape shape;
        ResolveOutline(t, c.ax, c.ay, true, true, 0, kScreen, &shape);
        EXPECT_FALSE(OutlineShown(shape)) << c.name;
        std::vector<COutlinePixel> pixels;
        std::vector<COutlineSpan> spans;
        COutlineBox box;
        OutlineSpans(shape, kScreen, &pixels, &spans, &box);
        EXPECT_TRUE(spans.empty()) << c.name;
    }
    const CTriangle t = Measure(100, 100, 200, 100, 100, 200);
    COutlineShape shape;
    // Here the triangle is proper, but neither sides nor circles are asked for.
    ResolveOutline(t, 100, 100, false, false, 0, kScreen, &shape);
    EXPECT_FALSE(OutlineShown(shape));
}

TEST(OutlineShape, ACircleLargerThanTheScreenIsLeftOut)
{
    // Nearly flat: R is far beyond the screen, r is a pixel or two.
    const CTriangle flat = Measure(100, 500, 1100, 500, 600, 498);
    COutlineShape shape;
    // Half the base is 500 and the height is 2, so R = (500 * 500 + 2 * 2) / (2 * 2) = 62501,
    // while r is about 1. Each circle is judged by itself, and the sides stay.
    ResolveOutline(flat, 100, 500, true, true, 0, kScreen, &shape);
    EXPECT_TRUE(shape.lines);
    EXPECT_TRUE(shape.circle[0].shown);
    EXPECT_FALSE(shape.circle[1].shown);

    // R = 71: the diameter 142 fits a screen 142 pixels across, not one of 141.
    const CTriangle right = Measure(100, 100, 200, 100, 100, 200);
    // Only 100 high, yet the circle is kept: a diameter that fits one way is enough. The next
    // screen is larger in area but 141 at most in either direction.
    const COutlineBox fits = {0, 0, 142, 100};
    ResolveOutline(right, 100, 100, true, true, 0, fits, &shape);
    EXPECT_TRUE(shape.circle[1].shown);
    const COutlineBox tooSmall = {0, 0, 141, 141};
    ResolveOutline(right, 100, 100, true, true, 0, tooSmall, &shape);
    EXPECT_FALSE(shape.circle[1].shown);
    EXPECT_TRUE(shape.circle[0].shown);
}

TEST(OutlineShape, PixelsOffTheScreenAreCutAway)
{
    // The circumcircle of this triangle reaches above and left of the screen.
    const CTriangle t = Measure(10, 10, 300, 20, 30, 200);
    COutlineShape shape;
    ResolveOutline(t, 10, 10, true, true, 0, kScreen, &shape);
    ASSERT_TRUE(shape.circle[1].shown);
    std::vector<COutlinePixel> pixels;
    std::vector<COutlineSpan> spans;
    COutlineBox box;
    OutlineSpans(shape, kScreen, &pixels, &spans, &box);
    // The vectors go from the clipped result to the full one and back, so nothing may be carried
    // over from one clip to the next.
    OutlineSpans(shape, kEverywhere, &pixels, &spans, &box);
    const CPixelSet all = SpanPixels(spans);
    OutlineSpans(shape, kScreen, &pixels, &spans, &box);
    const CPixelSet onScreen = SpanPixels(spans);
    // Proves that the screen really cuts something off; without it the next comparison could pass
    // with no clipping at all.
    EXPECT_LT(onScreen.size(), all.size());
    EXPECT_EQ(Clipped(all, kScreen), onScreen);
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.top);
}

TEST(OutlineShape, SameOutlineComparesOnlyWhatIsDrawn)
{
    const CTriangle t = Measure(100, 100, 200, 100, 100, 200);
    COutlineShape a;
    COutlineShape b;
    ResolveOutline(t, 100, 100, true, false, RGB(255, 0, 0), kScreen, &a);
    ResolveOutline(t, 100, 100, true, false, RGB(255, 0, 0), kScreen, &b);
    EXPECT_TRUE(SameOutline(a, b));
    b.colour = RGB(0, 0, 255);
    EXPECT_FALSE(SameOutline(a, b));
    // Starts again from an equal copy, so the one pixel added to a tip is the only difference.
    b = a;
    b.tip[2].x += 1;
    EXPECT_FALSE(SameOutline(a, b));
    ResolveOutline(t, 100, 100, true, true, RGB(255, 0, 0), kScreen, &b);
    EXPECT_FALSE(SameOutline(a, b));
    // Circles alone: the tips do not matter.
    ResolveOutline(t, 100, 100, false, true, 0, kScreen, &a);
    b = a;
    b.tip[1].y += 9;
    EXPECT_TRUE(SameOutline(a, b));
}

} // namespace
