// The picture of a measurement without windows: its rectangle, the outline's pixels drawn on it,
// the caption's lines, the caption's corner and the letters' places.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/loupe_picture.h"
#include "core/measure.h"
#include "core/picture_layout.h"
#include "core/view.h"
#include "support/outline_ideal.h"
#include "support/view_reset.h"

namespace {

const COutlineBox kScreen = {0, 0, 1280, 1024};

// The shape of the current g_view with the sides and both circles asked for.
COutlineShape ShapeOfView(bool circles)
{
    CTriangle triangle;
    MeasureTriangle(&triangle);
    COutlineShape shape;
    ResolveOutline(triangle, g_view.vertex[0].pointX, g_view.vertex[0].pointY, true, circles, RGB(200, 10, 30),
                   kScreen, &shape);
    return shape;
}

} // namespace

// The overlay is exactly the outline's pixels, from their closed forms, inside the picture; every
// other pixel keeps the picture's own.
TEST(PictureOverlay, EqualsTheOutlinesPixels)
{
    struct Case {
        int ax, ay, bx, by, cx, cy;
        bool circles;
        COutlineBox box;    // the picture; empty: the one PictureBox gives
    };
    const Case cases[] = {
        {100, 150, 235, 150, 100, 200, true, {}},
        {300, 400, 700, 100, 520, 610, true, {}},
        {10, 10, 1270, 20, 640, 1015, true, {}},        // the circumcircle leaves the screen
        {500, 500, 503, 480, 530, 507, false, {}},      // a small one, sides only
        {200, 200, 600, 260, 330, 700, true, {350, 300, 520, 420}},    // a picture cutting through
    };
    for (const Case& c : cases) {
        PlaceTriangleWithCentres(c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
        const COutlineShape shape = ShapeOfView(c.circles);
        const COutlinePixel tips[3] = {{c.ax, c.ay}, {c.bx, c.by}, {c.cx, c.cy}};
        COutlineBox box = c.box;
        if (box.right == 0) {
            box = PictureBox(tips, 3, shape, kScreen);
        }
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 0);
        std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < bits.size(); ++i) {
            bits[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00ffffff;
        }
        const std::vector<uint32_t> before = bits;
        std::vector<COutlinePixel> room;
        DrawOutlineOnPicture(shape, box, bits.data(), &room);

        CPixelSet expected;
        AddIdealTriangle(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, &expected);
        for (const COutlineCircle& circle : shape.circle) {
            if (circle.shown) {
                AddIdealCircle(circle.x, circle.y, circle.radius, &expected);
            }
        }
        EXPECT_EQ(c.circles, shape.circle[0].shown) << c.ax;
        const uint32_t ink = PixelFromColour(RGB(200, 10, 30));
        int inked = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                const bool outline = expected.count(std::make_pair(box.left + x, box.top + y)) != 0;
                if (outline) {
                    ++inked;
                    ASSERT_EQ(ink, bits[i]) << "outline pixel " << box.left + x << "," << box.top + y;
                } else {
                    ASSERT_EQ(before[i], bits[i]) << "picture pixel " << box.left + x << "," << box.top + y;
                }
            }
        }
        EXPECT_GT(inked, 0);
    }
    ResetView();
}

// Tips and shown circles, 24 pixels around, cut to the screen; a hidden circle adds nothing.
TEST(PictureBox, AroundTipsAndShownCircles)
{
    PlaceTriangleWithCentres(300, 400, 700, 100, 520, 610);
    const COutlinePixel tips[3] = {{300, 400}, {700, 100}, {520, 610}};
    const COutlineShape sides = ShapeOfView(false);
    const COutlineBox plain = PictureBox(tips, 3, sides, kScreen);
    EXPECT_EQ(300 - 24, plain.left);
    EXPECT_EQ(100 - 24, plain.top);
    EXPECT_EQ(701 + 24, plain.right);
    EXPECT_EQ(611 + 24, plain.bottom);

    const COutlineShape both = ShapeOfView(true);
    ASSERT_TRUE(both.circle[1].shown);
    const COutlineCircle& o = both.circle[1];
    const COutlineBox withCircles = PictureBox(tips, 3, both, kScreen);
    EXPECT_EQ(std::max(0, std::min(300, o.x - o.radius) - 24), withCircles.left);
    EXPECT_EQ(std::max(0, std::min(100, o.y - o.radius) - 24), withCircles.top);
    EXPECT_EQ(std::min(1280, std::max(701, o.x + o.radius + 1) + 24), withCircles.right);
    EXPECT_EQ(std::min(1024, std::max(611, o.y + o.radius + 1) + 24), withCircles.bottom);

    // Near the screen's edges the margin is cut; two tips alone (VertexC hidden) give their box.
    const COutlinePixel edge[2] = {{5, 3}, {1275, 1020}};
    const COutlineShape none = {};
    const COutlineBox cut = PictureBox(edge, 2, none, kScreen);
    EXPECT_EQ(0, cut.left);
    EXPECT_EQ(0, cut.top);
    EXPECT_EQ(1280, cut.right);
    EXPECT_EQ(1024, cut.bottom);
    const COutlineBox left = {-1280, 0, 1280, 1024};    // a monitor left of the main one
    const COutlinePixel across[2] = {{-600, 500}, {400, 520}};
    const COutlineBox spanning = PictureBox(across, 2, none, left);
    EXPECT_EQ(-624, spanning.left);
    EXPECT_EQ(424 + 1, spanning.right);
    ResetView();
}

// The caption lists what the panel shows, in its order, with its labels and texts.
TEST(PictureCaption, ThePanelsRowsInOrder)
{
    PlaceTriangleWithCentres(100, 150, 235, 150, 100, 200);
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(1280, 1024, texts, spots);
    const std::wstring labels[kRowCount] = {L"AB", L"AC", L"BC", L"\u2220A", L"\u2220B", L"\u2220C",
                                            L"S", L"r", L"R", L"Ref."};
    struct Case {
        int order[kRowCount];
        bool shown[kRowCount];
        const wchar_t* unit;
        std::vector<std::wstring> expected;    // "label=text"
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {true, true, true, true, true, true, false, false, false, true},
         L"",
         {L"AB=135.00", L"AC=50.00", L"BC=143.96", L"\u2220A=90", L"\u2220B=20", L"\u2220C=70", L"Ref.=100"}},
        {{9, 6, 0, 3, 1, 2, 4, 5, 7, 8},
         {true, false, false, true, false, false, true, true, true, true},
         L"mm",
         {L"Ref.=100", L"S=3375.0", L"AB=135.00", L"\u2220A=90", L"r=20.5", L"R=72.0", L"Unit=mm"}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {false, false, false, false, false, false, false, false, false, false},
         L"",
         {}},
    };
    for (const Case& c : cases) {
        CGeneralSettings general;
        for (int i = 0; i < kRowCount; ++i) {
            general.showIchi[i] = c.order[i];
            general.showCheck[i] = c.shown[i];
        }
        std::vector<CCaptionLine> lines;
        PictureCaption(general, texts, 100, labels, L"Unit", c.unit, &lines);
        std::vector<std::wstring> got;
        for (const CCaptionLine& line : lines) {
            got.push_back(line.label + L"=" + line.text);
        }
        EXPECT_EQ(c.expected, got);
    }
    ResetView();
}

// The caption goes to the corner farthest from the triangle.
TEST(PictureCaption, FarthestCorner)
{
    const COutlineBox box = {100, 100, 500, 400};
    struct Case {
        COutlinePixel tips[3];
        int count;
        int corner;
    };
    const Case cases[] = {
        {{{124, 124}, {300, 124}, {124, 250}}, 3, kCornerBottomRight},    // near the top left
        {{{476, 124}, {300, 124}, {476, 250}}, 3, kCornerBottomLeft},     // near the top right
        {{{124, 376}, {300, 376}, {124, 200}}, 3, kCornerTopRight},       // near the bottom left
        {{{476, 376}, {300, 376}, {476, 200}}, 3, kCornerTopLeft},        // near the bottom right
        // A thin triangle just above the diagonal from the top left to the bottom right.
        {{{124, 124}, {476, 376}, {140, 124}}, 3, kCornerBottomLeft},
        // Two tips (VertexC hidden): a segment along the top edge.
        {{{124, 124}, {476, 124}, {0, 0}}, 2, kCornerBottomLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.corner, FarthestCorner(box, c.tips, c.count)) << c.tips[0].x << "," << c.tips[0].y;
    }
    // A triangle that covers the whole box is at distance 0 from every corner: the first one.
    const COutlinePixel all[3] = {{-1000, -1000}, {3000, 0}, {0, 3000}};
    EXPECT_EQ(kCornerTopLeft, FarthestCorner(box, all, 3));

    const COutlineBox tl = CornerBox(box, kCornerTopLeft, 80, 40, 4);
    const COutlineBox br = CornerBox(box, kCornerBottomRight, 80, 40, 4);
    EXPECT_EQ(104, tl.left);
    EXPECT_EQ(104, tl.top);
    EXPECT_EQ(184, tl.right);
    EXPECT_EQ(144, tl.bottom);
    EXPECT_EQ(416, br.left);
    EXPECT_EQ(356, br.top);
    EXPECT_EQ(496, br.right);
    EXPECT_EQ(396, br.bottom);
}

// A letter sits beside its tip, outside the triangle, clear of the tip, inside the picture.
TEST(PictureLetters, BesideTheirTips)
{
    const COutlineBox box = {0, 0, 800, 600};
    const COutlinePixel tips[3] = {{100, 150}, {400, 150}, {100, 450}};
    const int w = 10;
    const int h = 14;
    for (int i = 0; i < 3; ++i) {
        const COutlineBox b = LetterBox(tips, 3, i, w, h, box);
        EXPECT_EQ(w, b.right - b.left);
        EXPECT_EQ(h, b.bottom - b.top);
        // Clear of the tip by the gap, and not farther than the gap plus a pixel of rounding.
        const int gapX = std::max(b.left - tips[i].x - 1, tips[i].x - b.right);
        const int gapY = std::max(b.top - tips[i].y - 1, tips[i].y - b.bottom);
        const int gap = std::max(gapX, gapY);
        EXPECT_GE(gap, kLetterGap - 1) << i;
        EXPECT_LE(gap, kLetterGap + 1) << i;
    }
    // A left of and above the right angle, B right of it, C below it.
    const COutlineBox a = LetterBox(tips, 3, 0, w, h, box);
    const COutlineBox b = LetterBox(tips, 3, 1, w, h, box);
    const COutlineBox c = LetterBox(tips, 3, 2, w, h, box);
    EXPECT_LE(a.right, 100);    // right and bottom are exclusive
    EXPECT_LE(a.bottom, 150);
    EXPECT_GT(b.left, 400);
    EXPECT_GT(c.top, 450);
    // At the edge of the picture the letter is moved inside.
    const COutlinePixel corner[3] = {{1, 1}, {400, 300}, {200, 500}};
    const COutlineBox inside = LetterBox(corner, 3, 0, w, h, box);
    EXPECT_EQ(0, inside.left);
    EXPECT_EQ(0, inside.top);
    // Coinciding tips: up and left.
    const COutlinePixel same[3] = {{300, 300}, {300, 300}, {300, 300}};
    const COutlineBox up = LetterBox(same, 3, 1, w, h, box);
    EXPECT_LE(up.right, 300);
    EXPECT_LE(up.bottom, 300);
}

TEST(PictureFileName, DateAndTime)
{
    EXPECT_EQ(L"kowrel-20260105-090704.png", PictureFileName(2026, 1, 5, 9, 7, 4));
    EXPECT_EQ(L"kowrel-19991231-235959.png", PictureFileName(1999, 12, 31, 23, 59, 59));
}
