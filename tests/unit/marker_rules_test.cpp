// The pure rules of the marker windows: drag alignment, turning sectors, key turns, colours.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/marker_window.h"
#include "support/win_test.h"

namespace {

// One drag for DragTarget: AlignsAndClamps loads start and other into a marker record, applies d
// with the two key flags, and compares the returned tip with expected. Which entries of other are
// read depends on the record, not on the row, so rows for a marker with a partner leave the second
// point at zero.
struct DragCase {
    const char* name;
    int index;           // the dragged marker
    POINT start;         // its tip when the drag began
    POINT other[2];      // partner (first only) or the two siblings
    POINT d;             // cursor displacement
    bool alt;
    bool ctrl;
    POINT expected;
};

// With Ctrl alone just one coordinate snaps: 300+102, 300+10 gives (402, 310), which is 2 from x
// 400 but 50 from y 360, so x becomes 400 and y stays 310. With Ctrl and Alt each coordinate is
// decided on its own, and ties differ: halfway between 300 and 400, a marker with a partner keeps
// 300 while one with siblings takes 400.
const DragCase kDragCases[] = {
    // Markers follow the displacement.
    {"plain", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {40, 3}, false, false, {340, 303}},
    {"alt horizontal", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {40, 3}, true, false, {340, 300}},
    {"alt vertical", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {3, -40}, true, false, {300, 260}},
    {"alt tie is horizontal", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {5, -5}, true, false, {305, 300}},
    // Ctrl: the nearer of the siblings' x and y wins; a tie aligns y.
    {"ctrl vertex x", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {102, 10}, false, true, {400, 310}},
    {"ctrl vertex y", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {50, 62}, false, true, {350, 360}},
    {"ctrl vertex tie aligns y", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {95, 55}, false, true, {395, 360}},
    {"ctrl sibling tie keeps first", kVertexB, {300, 300}, {{400, 500}, {410, 900}}, {105, 10}, false, true, {400, 310}},
    {"ctrl second sibling nearer", kVertexC, {300, 300}, {{400, 500}, {409, 900}}, {105, 10}, false, true, {409, 310}},
    {"ctrl on press", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {0, 0}, false, true, {300, 360}},
    {"ctrl reference x", kModelA, {300, 300}, {{400, 340}, {0, 0}}, {98, 10}, false, true, {400, 310}},
    {"ctrl reference y", kModelB, {300, 300}, {{400, 340}, {0, 0}}, {50, 38}, false, true, {350, 340}},
    {"ctrl reference tie aligns y", kModelA, {300, 300}, {{400, 340}, {0, 0}}, {95, 35}, false, true, {395, 340}},
    // Ctrl and Alt: each coordinate takes the start value or the reference, whichever is nearer.
    {"ctrl alt reference", kModelA, {300, 300}, {{400, 340}, {0, 0}}, {90, 5}, true, true, {400, 300}},
    {"ctrl alt reference both", kModelA, {300, 300}, {{400, 340}, {0, 0}}, {90, 35}, true, true, {400, 340}},
    {"ctrl alt reference tie keeps start", kModelA, {300, 300}, {{400, 340}, {0, 0}}, {50, 20}, true, true, {300, 300}},
    {"ctrl alt vertex", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {90, 40}, true, true, {400, 360}},
    {"ctrl alt vertex tie to sibling", kVertexA, {300, 300}, {{400, 500}, {600, 360}}, {50, 29}, true, true, {400, 300}},
    // The tip stays on the screen.
    {"clamp top left", kVertexA, {5, 5}, {{400, 500}, {600, 360}}, {-40, -41}, false, false, {0, 0}},
    {"clamp bottom right", kVertexA, {1270, 1010}, {{400, 500}, {600, 360}}, {40, 14}, false, false, {1279, 1023}},
    {"clamp exact edge", kModelA, {1270, 1010}, {{400, 340}, {0, 0}}, {10, 14}, false, false, {1279, 1023}},
};

class DragTargetTest : public testing::TestWithParam<DragCase> {
protected:
    // The cases write into records that TenAt hands out, which outlive a single case, so the view
    // is reset after each one.
    void TearDown() override { ResetView(); }
};

TEST_P(DragTargetTest, AlignsAndClamps)
{
    const DragCase& c = GetParam();
    CTen& ten = *TenAt(c.index);
    // The displacement counts from dragPoint, so the record's own pointX and pointY need no value
    // here.
    ten.dragPoint = c.start;
    // A record with a partner aligns to that one point; without one, both sibling pointers must be
    // set, because the loop dereferences them unchecked.
    if (ten.partnerPoint) {
        ten.partnerPoint->pointX = c.other[0].x;
        ten.partnerPoint->pointY = c.other[0].y;
    } else {
        for (int i = 0; i < 2; ++i) {
            ten.siblingPoints[i]->pointX = c.other[i].x;
            ten.siblingPoints[i]->pointY = c.other[i].y;
        }
    }
    // The screen size is passed in, so the clamp results do not depend on the real monitor:
    // 1270+10 is 1280 and comes back as 1279, the last column.
    const POINT t = DragTarget(ten, c.d.x, c.d.y, c.alt, c.ctrl, 1280, 1024);
    EXPECT_EQ(c.expected.x, t.x) << c.name;
    EXPECT_EQ(c.expected.y, t.y) << c.name;
}

std::string CaseName(const testing::TestParamInfo<DragCase>& info)
{
    std::string name = info.param.name;
    for (char& ch : name) {
        // GoogleTest accepts no spaces in parameter names, so "alt tie is horizontal" becomes
        // "alt_tie_is_horizontal"; the names must also stay unique after this. The cast is needed
        // because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Marker, DragTargetTest, testing::ValuesIn(kDragCases), CaseName);

TEST(MarkerRules, TurnSectorFollowsTheScreenClockwise)
{
    // Screen y grows downwards, so (0, 1) is a quarter turn clockwise and gives 2. An axis belongs
    // to the sector it opens: (1, 0) and (10, 5) are both 0, (5, 10) is 1. Length has no
    // influence, and no movement gives -1.
    struct { int dx, dy, sector; } cases[] = {
        {1, 0, 0}, {0, 1, 2}, {-1, 0, 4}, {0, -1, 6},
        {60, 0, 0}, {0, 60, 2}, {-60, 0, 4}, {0, -60, 6},
        {10, 5, 0}, {5, 10, 1}, {-5, 10, 2}, {-10, 5, 3},
        {-10, -5, 4}, {-5, -10, 5}, {5, -10, 6}, {10, -5, 7},
        {0, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sector, TurnSector(c.dx, c.dy)) << c.dx << "," << c.dy;
    }
}

TEST(MarkerRules, RotatedMukiWraps)
{
    // The wrap is not a modulo: 9+1 is 10 and gives 0, where modulo 8 would give 2.
    struct { int muki, step, result; } cases[] = {
        {0, -1, 7}, {7, 1, 0}, {3, 1, 4}, {3, -1, 2}, {9, 1, 0}, {9, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, RotatedMuki(c.muki, c.step)) << c.muki << " " << c.step;
    }
}

TEST(MarkerRules, ContrastColour)
{
    // Each channel goes to 0 or 255 by itself, switching between 127 and 128: (127, 128, 200)
    // gives (255, 0, 0). A plain complement would turn 128 into 127, too close to the original to
    // stand out.
    struct { COLORREF in, out; } cases[] = {
        {RGB(255, 0, 0), RGB(0, 255, 255)},
        {RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(0, 128, 0), RGB(255, 0, 255)},
        {RGB(128, 0, 0), RGB(0, 255, 255)},
        {RGB(127, 128, 200), RGB(255, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, ContrastColour(c.in)) << std::hex << c.in;
    }
}

TEST(MarkerRules, UnknownDirectionsUseTheRowOfOne)
{
    for (int muki : {-1, 8, 9, 100}) {
        // Addresses are compared, so an unknown direction must return the very row of 1 and not a
        // copy.
        EXPECT_EQ(&ShapeRowFor(1), &ShapeRowFor(muki)) << muki;
    }
    EXPECT_EQ(19, ShapeRowFor(0).p[1].x);
    EXPECT_EQ(-7, ShapeRowFor(4).label.y);
}

} // namespace
