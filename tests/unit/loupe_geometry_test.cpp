// The loupe's arithmetic: zoom steps, the captured area, the side order, the placement near
// monitor edges and corners, the line of text, and when captures can leave windows out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "core/loupe_geometry.h"
#include "screen/capture_exclusion.h"

namespace {

RECT Rect(int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    return r;
}

std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

CLoupeScene Scene(int x, int y, int muki, int zoom, const RECT& monitor)
{
    CLoupeScene s;
    s.tip.x = x;
    s.tip.y = y;
    s.muki = muki;
    s.source = LoupeSourceRect(x, y, LoupeGridFor(zoom));
    s.monitor = monitor;
    s.fields = Rect(0, 0, 0, 0);
    s.body = Rect(0, 0, 0, 0);
    s.size.cx = kLoupeWidth;
    s.size.cy = kLoupeHeight;
    return s;
}

} // namespace

TEST(LoupeZoom, StepsStayWithinTwoToSixteen)
{
    const struct { int zoom; int steps; int expected; } cases[] = {
        {8, 1, 9},    {8, -1, 7},   {16, 1, 16},  {2, -1, 2},       {15, 3, 16},
        {3, -5, 2},   {8, 100, 16}, {8, -100, 2}, {8, 2147483647, 16}, {8, -2147483647 - 1, 2},
        {0, 1, 3},    {40, -1, 15}, {8, 0, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, StepLoupeZoom(c.zoom, c.steps)) << c.zoom << " + " << c.steps;
    }
    EXPECT_EQ(2, ClampLoupeZoom(-3));
    EXPECT_EQ(16, ClampLoupeZoom(17));
    EXPECT_EQ(11, ClampLoupeZoom(11));
}

TEST(LoupeZoom, WheelCountsWholeNotchesAndKeepsTheRest)
{
    const struct { std::vector<int> deltas; int notches; int rest; } cases[] = {
        {{120}, 1, 0},  {{-120}, -1, 0}, {{60}, 0, 60},       {{60, 60}, 1, 0},
        {{360}, 3, 0},  {{-30, -90}, -1, 0}, {{100, -40}, 0, 60}, {{250}, 2, 10},
    };
    for (const auto& c : cases) {
        int rest = 0;
        int notches = 0;
        for (int d : c.deltas) {
            rest += d;
            notches += TakeWheelNotches(&rest);
        }
        EXPECT_EQ(c.notches, notches);
        EXPECT_EQ(c.rest, rest);
    }
}

TEST(LoupeZoom, GridFromSixTimes)
{
    for (int zoom = kLoupeZoomMin; zoom <= kLoupeZoomMax; ++zoom) {
        EXPECT_EQ(zoom >= 6, LoupeShowsGrid(zoom)) << zoom;
    }
}

TEST(LoupeGrid, EveryZoomFillsTheSquareWithTheTipInTheMiddle)
{
    for (int zoom = kLoupeZoomMin; zoom <= kLoupeZoomMax; ++zoom) {
        const CLoupeGrid g = LoupeGridFor(zoom);
        EXPECT_EQ(zoom, g.zoom);
        EXPECT_EQ(g.before + 1 + g.after, g.side);
        EXPECT_EQ(g.tipCell, g.origin + g.before * zoom) << zoom;
        // The first and the last source pixel show at least partly, and nothing is left blank.
        EXPECT_LE(g.origin, 0) << zoom;
        EXPECT_GT(g.origin + zoom, 0) << zoom;
        EXPECT_LT(g.origin + (g.side - 1) * zoom, kLoupeView) << zoom;
        EXPECT_GE(g.origin + g.side * zoom, kLoupeView) << zoom;
        // The tip pixel's block sits in the middle, within half a pixel.
        const int middle2 = 2 * g.tipCell + zoom;
        EXPECT_LE(abs(middle2 - kLoupeView), 1) << zoom;
        EXPECT_LE(g.side, kLoupeSourceMax) << zoom;
        // Its outline (two rings outside the block) stays inside the square.
        EXPECT_GE(g.tipCell - 2, 0);
        EXPECT_LT(g.tipCell + zoom + 1, kLoupeView);
    }
    const CLoupeGrid eight = LoupeGridFor(8);
    EXPECT_EQ(8, eight.before);
    EXPECT_EQ(8, eight.after);
    EXPECT_EQ(-4, eight.origin);
    EXPECT_EQ(60, eight.tipCell);
    EXPECT_EQ(65, LoupeGridFor(2).side);
    EXPECT_EQ(9, LoupeGridFor(16).side);
}

TEST(LoupeGrid, SourceRectHoldsTheTipAndItsSurroundings)
{
    const RECT r = LoupeSourceRect(100, 200, LoupeGridFor(8));
    EXPECT_EQ(Show(Rect(92, 192, 109, 209)), Show(r));
    const RECT two = LoupeSourceRect(0, 0, LoupeGridFor(2));
    EXPECT_EQ(Show(Rect(-32, -32, 33, 33)), Show(two));
}

TEST(LoupeSides, AwayFromTheBodyFirstTowardItLast)
{
    const struct { int muki; int order[8]; } cases[] = {
        {0, {4, 5, 6, 3, 2, 7, 0, 1}},    // body right, a little down: left first
        {1, {6, 5, 4, 7, 0, 3, 2, 1}},    // body down, a little right: above first
        {2, {6, 7, 0, 5, 4, 1, 2, 3}},
        {3, {0, 7, 6, 1, 2, 5, 4, 3}},
        {4, {0, 1, 2, 7, 6, 3, 4, 5}},
        {5, {2, 1, 0, 3, 4, 7, 6, 5}},
        {6, {2, 3, 4, 1, 0, 5, 6, 7}},
        {7, {4, 3, 2, 5, 6, 1, 0, 7}},
        {9, {6, 5, 4, 7, 0, 3, 2, 1}},    // any other value as 1
    };
    for (const auto& c : cases) {
        int order[8];
        LoupeSideOrder(c.muki, order);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(c.order[i], order[i]) << "muki " << c.muki << " position " << i;
        }
    }
}

TEST(LoupePlace, InTheMiddleItGoesOppositeTheBody)
{
    const RECT monitor = Rect(0, 0, 1280, 1024);
    const struct { int muki; int side; } cases[] = {{0, 4}, {1, 6}, {2, 6}, {3, 0}, {4, 0}, {5, 2}, {6, 2}, {7, 4}};
    for (const auto& c : cases) {
        const CLoupeScene s = Scene(640, 500, c.muki, 8, monitor);
        EXPECT_EQ(Show(LoupeRectOnSide(s, c.side)), Show(PlaceLoupe(s))) << "muki " << c.muki;
    }
    // Beside the captured area, kLoupeGap away, centred on the tip.
    const CLoupeScene s = Scene(640, 500, 1, 8, monitor);
    const RECT above = PlaceLoupe(s);
    EXPECT_EQ(s.source.top - kLoupeGap, above.bottom);
    EXPECT_EQ(640 - kLoupeWidth / 2, above.left);
    const RECT left = PlaceLoupe(Scene(640, 500, 0, 8, monitor));
    EXPECT_EQ(s.source.left - kLoupeGap, left.right);
    EXPECT_EQ(500 - kLoupeHeight / 2, left.top);
}

TEST(LoupePlace, NearEveryEdgeAndCornerItStaysOnTheMonitorAndOffTheTip)
{
    const RECT monitors[] = {Rect(0, 0, 1280, 1024), Rect(1280, 0, 2304, 768), Rect(-1024, -200, 0, 568)};
    for (const RECT& m : monitors) {
        const int w = m.right - m.left;
        const int h = m.bottom - m.top;
        const int xs[] = {m.left, m.left + 1, m.left + 40, m.left + 150, m.left + w / 2, m.right - 150,
                          m.right - 40, m.right - 2, m.right - 1};
        const int ys[] = {m.top, m.top + 1, m.top + 40, m.top + 160, m.top + h / 2, m.bottom - 160,
                          m.bottom - 40, m.bottom - 2, m.bottom - 1};
        for (int x : xs) {
            for (int y : ys) {
                for (int muki = 0; muki < 8; ++muki) {
                    for (int zoom : {2, 5, 8, 16}) {
                        CLoupeScene s = Scene(x, y, muki, zoom, m);
                        s.body = Rect(x - 20, y - 20, x + 20, y + 20);
                        const RECT r = PlaceLoupe(s);
                        const std::string where = "tip " + std::to_string(x) + "," + std::to_string(y) +
                                                  " muki " + std::to_string(muki) + " zoom " +
                                                  std::to_string(zoom) + " at " + Show(r);
                        ASSERT_EQ(kLoupeWidth, r.right - r.left) << where;
                        ASSERT_EQ(kLoupeHeight, r.bottom - r.top) << where;
                        ASSERT_TRUE(RectInside(r, m)) << where;
                        ASSERT_FALSE(RectsOverlap(r, s.source)) << where;
                        ASSERT_FALSE(Contains(r, s.tip)) << where;
                    }
                }
            }
        }
    }
}

TEST(LoupePlace, FlipsAtTheEdges)
{
    const RECT m = Rect(0, 0, 1280, 1024);
    // Body down and right, at the top edge: no room above, so to the left, slid down onto the monitor.
    CLoupeScene top = Scene(640, 3, 1, 8, m);
    const RECT r = PlaceLoupe(top);
    EXPECT_EQ(Show(LoupeRectOnSide(top, 4)), Show(r));
    EXPECT_EQ(0, r.top);
    // Body right, at the left edge: no room left or up-left; above.
    CLoupeScene left = Scene(5, 500, 0, 8, m);
    EXPECT_EQ(Show(LoupeRectOnSide(left, 6)), Show(PlaceLoupe(left)));
    // Body up and left, in the bottom-right corner: below and right are off the monitor; left.
    CLoupeScene corner = Scene(1279, 1023, 5, 8, m);
    const RECT c = PlaceLoupe(corner);
    EXPECT_EQ(Show(LoupeRectOnSide(corner, 4)), Show(c));
    EXPECT_EQ(1024, c.bottom);
}

TEST(LoupePlace, KeepsOffTheValueFieldsAndTheMarker)
{
    const RECT m = Rect(0, 0, 1280, 1024);
    // The fields take the space above, up-left, left, up-right and right of the tip.
    CLoupeScene s = Scene(300, 300, 1, 8, m);
    s.fields = Rect(150, 100, 450, 280);
    s.body = Rect(300, 299, 318, 328);
    const RECT r = PlaceLoupe(s);
    EXPECT_EQ(Show(LoupeRectOnSide(s, 3)), Show(r));
    EXPECT_FALSE(RectsOverlap(r, s.fields));
    EXPECT_FALSE(RectsOverlap(r, s.body));

    // Where only the marker's side is left, the loupe may touch the marker but not the fields.
    CLoupeScene tight = Scene(300, 300, 1, 8, m);
    tight.fields = Rect(0, 0, 1280, 290);
    tight.body = Rect(150, 300, 450, 1024);
    const RECT t = PlaceLoupe(tight);
    EXPECT_FALSE(RectsOverlap(t, tight.fields)) << Show(t);
    EXPECT_FALSE(RectsOverlap(t, tight.source)) << Show(t);
    EXPECT_TRUE(RectInside(t, m));

    // Where the fields are everywhere, the loupe still never covers what it shows.
    CLoupeScene full = Scene(300, 300, 1, 8, m);
    full.fields = m;
    const RECT f = PlaceLoupe(full);
    EXPECT_EQ(Show(LoupeRectOnSide(full, 6)), Show(f));
    EXPECT_FALSE(RectsOverlap(f, full.source));
}

TEST(LoupePlace, AMonitorTooSmallGetsTheLoupeOnIt)
{
    const RECT m = Rect(0, 0, 100, 100);
    const RECT r = PlaceLoupe(Scene(50, 50, 1, 8, m));
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
}

TEST(LoupeRects, OverlapAndInside)
{
    EXPECT_TRUE(RectsOverlap(Rect(0, 0, 10, 10), Rect(9, 9, 20, 20)));
    EXPECT_FALSE(RectsOverlap(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_FALSE(RectsOverlap(Rect(0, 0, 10, 10), Rect(5, 5, 5, 5)));
    EXPECT_TRUE(RectInside(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)));
    EXPECT_FALSE(RectInside(Rect(-1, 0, 10, 10), Rect(0, 0, 10, 10)));
}

TEST(LoupeText, CoordinatesAndColour)
{
    wchar_t text[kLoupeTextCapacity];
    LoupeText(12, 34, RGB(255, 128, 1), text, kLoupeTextCapacity);
    EXPECT_STREQ(L"12, 34 #FF8001", text);
    LoupeText(-1024, 1023, RGB(0, 0, 0), text, kLoupeTextCapacity);
    EXPECT_STREQ(L"-1024, 1023 #000000", text);
    LoupeText(2303, 0, RGB(10, 171, 255), text, kLoupeTextCapacity);
    EXPECT_STREQ(L"2303, 0 #0AABFF", text);
}

TEST(CaptureExclusion, FromWindowsTenVersion2004WithTheFunction)
{
    const struct { DWORD major; DWORD minor; DWORD build; bool found; bool expected; } cases[] = {
        {6, 1, 7601, true, false},   {6, 3, 9600, true, false},    {10, 0, 18363, true, false},
        {10, 0, 19040, true, false}, {10, 0, 19041, true, true},   {10, 0, 19045, true, true},
        {10, 0, 22631, true, true},  {10, 0, 22631, false, false}, {11, 0, 0, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, CaptureExclusionSupported(c.major, c.minor, c.build, c.found))
            << c.major << "." << c.minor << "." << c.build;
    }
}

// The loupe at a monitor scale: at 100 % the sizes of before; larger scales grow the window,
// the square and each block, and show the same pixels; the captured area always fits its room.
TEST(LoupeScale, GridAndLayoutGrowWithTheScale)
{
    for (int zoom = kLoupeZoomMin; zoom <= kLoupeZoomMax; ++zoom) {
        const CLoupeGrid a = LoupeGridFor(zoom);
        const CLoupeGrid b = LoupeGridAt(zoom, 96);
        EXPECT_EQ(zoom, a.zoom);
        EXPECT_EQ(kLoupeView, a.view);
        EXPECT_EQ(LoupeShowsGrid(zoom), a.grid);
        EXPECT_EQ(a.tipCell, b.tipCell);
        EXPECT_EQ(a.before, b.before);
        EXPECT_EQ(a.side, b.side);
    }
    const CLoupeLayout plain = LoupeLayoutAt(96);
    EXPECT_EQ(kLoupeWidth, plain.width);
    EXPECT_EQ(kLoupeHeight, plain.height);
    EXPECT_EQ(kLoupeSourceMax, plain.sourceSide);
    for (int dpi : {97, 108, 120, 144, 168, 192, 240, 384, 1000}) {
        SCOPED_TRACE(dpi);
        const CLoupeLayout z = LoupeLayoutAt(dpi);
        EXPECT_GE(z.width, plain.width);
        EXPECT_EQ(z.view + 2 * z.border, z.width);
        EXPECT_GE(z.fontPixels, 11);
        EXPECT_LE(z.view, kLoupeViewMax);
        for (int zoom = kLoupeZoomMin; zoom <= kLoupeZoomMax; ++zoom) {
            const CLoupeGrid g = LoupeGridAt(zoom, dpi);
            EXPECT_EQ(z.view, g.view);
            EXPECT_LE(g.side, z.sourceSide) << zoom;
            // The tip's block lies wholly in the square, in its middle.
            EXPECT_GE(g.tipCell, 0);
            EXPECT_LE(g.tipCell + g.zoom, g.view);
            EXPECT_LE(abs(g.tipCell - (g.view - g.tipCell - g.zoom)), 1) << zoom;
            EXPECT_EQ(LoupeShowsGrid(zoom), g.grid) << "the grid goes by the zoom chosen";
        }
    }
    EXPECT_EQ(192, LoupeGridAt(8, 144).view);
    EXPECT_EQ(12, LoupeGridAt(8, 144).zoom);
    EXPECT_EQ(LoupeGridFor(8).before, LoupeGridAt(8, 192).before);
}
