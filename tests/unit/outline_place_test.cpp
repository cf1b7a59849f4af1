// Where the outline window goes, and the parts of a shape that a change redraws.
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include "core/outline_place.h"
#include "core/outline_shape.h"

namespace {

const COutlineBox kScreen = {0, 0, 1280, 1024};

// Compares the edges as they stand, so two empty boxes at different places are not the same.
bool SameBox(const COutlineBox& a, const COutlineBox& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Shared edges count as inside, so a box holds itself. The work area test below relies on this: a
// window exactly as large as the work area covers it.
bool Holds(const COutlineBox& outer, const COutlineBox& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(OutlinePlace, TheWindowHasRoomAroundTheShapeAndStaysOnTheScreen)
{
    // The room is 64 pixels on each side, cut at the screen: 400 - 64 = 336 and 701 + 64 = 765 in
    // the first case, while 10 - 64 in the second stops at 0.
    struct {
        COutlineBox box;
        COutlineBox window;
    } const cases[] = {
        {{400, 300, 701, 301}, {336, 236, 765, 365}},
        {{10, 20, 100, 900}, {0, 0, 164, 964}},
        {{1200, 1000, 1280, 1024}, {1136, 936, 1280, 1024}},
    };
    for (const auto& c : cases) {
        COutlinePlace place;
        PlaceOutline(c.box, kScreen, nullptr, 0, &place);
        EXPECT_TRUE(SameBox(c.window, place.window)) << place.window.left << "," << place.window.top << ","
                                                     << place.window.right << "," << place.window.bottom;
        // With no work areas to keep clear of, the window takes the whole reach.
        EXPECT_TRUE(SameBox(place.reach, place.window));
        EXPECT_FALSE(place.cut);
        EXPECT_TRUE(PlaceServes(place, c.box, kScreen));
    }
}

TEST(OutlinePlace, AWholeWorkAreaIsNeverCoveredAndASideTheShapeLeavesFreeIsGivenUp)
{
    const COutlineBox works[] = {{0, 0, 1280, 1024}};
    // With 64 pixels of room each of these windows would fill the screen, so one row or column is
    // given up. The first shape also leaves the left and right free, and by more than the bottom,
    // yet the bottom goes: the sides have an order, not a contest for the most room. With no side
    // free the bottom row is lost and cut is set.
    struct {
        const char* name;
        COutlineBox box;
        COutlineBox window;
        bool cut;
    } const cases[] = {
        {"bottom free", {30, 0, 1250, 1000}, {0, 0, 1280, 1023}, false},
        {"top free", {0, 5, 1280, 1024}, {0, 1, 1280, 1024}, false},
        {"right free", {0, 0, 1270, 1024}, {0, 0, 1279, 1024}, false},
        {"left free", {3, 0, 1280, 1024}, {1, 0, 1280, 1024}, false},
        {"no side free", {0, 0, 1280, 1024}, {0, 0, 1280, 1023}, true},
    };
    for (const auto& c : cases) {
        COutlinePlace place;
        PlaceOutline(c.box, kScreen, works, 1, &place);
        EXPECT_TRUE(SameBox(c.window, place.window)) << c.name;
        EXPECT_EQ(c.cut, place.cut) << c.name;
        EXPECT_FALSE(Holds(place.window, works[0])) << c.name;
        // cut is set exactly when the window no longer holds the whole shape.
        EXPECT_EQ(!c.cut, Holds(place.window, c.box)) << c.name;
    }
    // A work area that the window does not cover whole leaves it alone.
    const COutlineBox small[] = {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}};
    COutlinePlace place;
    const COutlineBox twoScreens = {0, 0, 2304, 1024};
    // With its room the window is (1436, 36)-(1664, 264), which covers only a part of the second
    // work area, so no side is given up.
    PlaceOutline({1500, 100, 1600, 200}, twoScreens, small, 2, &place);
    EXPECT_TRUE(SameBox(place.reach, place.window));
}

TEST(OutlinePlace, APlaceServesWhileTheShapeStaysInsideAndIsNotMuchSmaller)
{
    COutlinePlace place;
    const COutlineBox start = {400, 300, 701, 501};
    PlaceOutline(start, kScreen, nullptr, 0, &place);
    // The window here is (336, 236)-(765, 565). A shape that fills it exactly still serves, and
    // one starting at 335 does not. The 10 x 10 shape lies inside but is too small for a window
    // made for 301 x 200, and an empty box does not serve.
    struct {
        const char* name;
        COutlineBox box;
        bool serves;
    } const cases[] = {
        {"the same", start, true},
        {"a few pixels on", {403, 302, 701, 501}, true},
        {"to the room's edge", {336, 236, 765, 565}, true},
        {"one pixel beyond", {335, 300, 701, 501}, false},
        {"much smaller", {600, 450, 610, 460}, false},
        {"nothing", {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.serves, PlaceServes(place, c.box, kScreen)) << c.name;
    }
}

TEST(OutlinePlace, BoxesOfPixelsAndTheirUnion)
{
    const std::vector<COutlinePixel> pixels = {{5, 7}, {-3, 2}, {9, 1}, {2000, 5}};
    EXPECT_TRUE(SameBox(COutlineBox{-3, 1, 10, 8}, PixelBox(pixels, COutlineBox{-10, -10, 100, 100})));
    // This clip starts at 0 and drops (-3, 2), so the left edge moves from -3 to 5; (2000, 5) is
    // outside both clips. The top stays 1, from (9, 1).
    EXPECT_TRUE(SameBox(COutlineBox{5, 1, 10, 8}, PixelBox(pixels, COutlineBox{0, 0, 100, 100})));
    EXPECT_TRUE(BoxEmpty(PixelBox(pixels, COutlineBox{20, 20, 30, 30})));
    const COutlineBox a = {0, 0, 4, 4};
    const COutlineBox none = {0, 0, 0, 0};
    EXPECT_TRUE(SameBox(a, BoxUnion(a, none)));
    EXPECT_TRUE(SameBox(a, BoxUnion(none, a)));
    EXPECT_TRUE(SameBox(COutlineBox{0, -2, 9, 4}, BoxUnion(a, COutlineBox{5, -2, 9, 1})));
}

// Filled in by hand, not through ResolveOutline: the circles do not belong to the tips, so a test
// can move one without the other.
COutlineShape Shape(int ax, int ay, int bx, int by, int cx, int cy)
{
    COutlineShape s = {};
    s.lines = true;
    s.tip[0] = {ax, ay};
    s.tip[1] = {bx, by};
    s.tip[2] = {cx, cy};
    s.circle[0] = {true, 150, 150, 20};
    s.circle[1] = {true, 160, 140, 80};
    return s;
}

TEST(OutlineParts, AMovedVertexChangesItsTwoSidesOnlyAndThePartsMakeTheWhole)
{
    const COutlineShape before = Shape(100, 100, 300, 100, 200, 250);
    COutlineShape movedB = before;
    movedB.tip[1] = {305, 102};
    // Parts 0 to 2 are the sides and 3 and 4 the circles. Moving B changes 0 and 2; part 1 is the
    // side between A and C, which does not touch B.
    const bool changed[kOutlinePartCount] = {true, false, true, false, false};
    for (int i = 0; i < kOutlinePartCount; ++i) {
        EXPECT_TRUE(SameOutlinePart(before, before, i)) << i;
        EXPECT_EQ(!changed[i], SameOutlinePart(before, movedB, i)) << i;
    }
    COutlineShape movedCircle = before;
    movedCircle.circle[1].x += 1;
    EXPECT_FALSE(SameOutlinePart(before, movedCircle, 4));
    EXPECT_TRUE(SameOutlinePart(before, movedCircle, 3));
    COutlineShape noCircles = before;
    // Hiding a circle counts as a change of its part, and a hidden part then appends no pixels.
    noCircles.circle[0].shown = false;
    noCircles.circle[1].shown = false;
    EXPECT_FALSE(SameOutlinePart(before, noCircles, 3));
    EXPECT_FALSE(OutlinePartShown(noCircles, 4));
    std::vector<COutlinePixel> none;
    AppendOutlinePart(noCircles, 4, &none);
    EXPECT_TRUE(none.empty());

    // The parts together cover exactly the pixels of the whole shape.
    std::vector<COutlinePixel> parts;
    for (int i = 0; i < kOutlinePartCount; ++i) {
        AppendOutlinePart(movedB, i, &parts);
    }
    std::vector<COutlinePixel> pixels;
    std::vector<COutlineSpan> spans;
    COutlineBox box;
    OutlineSpans(movedB, kScreen, &pixels, &spans, &box);
    // Sides share their end pixels, so the appended parts contain repeats; sets make the two
    // comparable. The shape lies wholly on the screen, so the unclipped parts can equal the
    // clipped spans.
    std::set<std::pair<int, int>> fromParts;
    for (const COutlinePixel& p : parts) {
        fromParts.insert(std::make_pair(p.x, p.y));
    }
    std::set<std::pair<int, int>> fromSpans;
    for (const COutlineSpan& s : spans) {
        for (int x = s.left; x < s.right; ++x) {
            fromSpans.insert(std::make_pair(x, s.y));
        }
    }
    EXPECT_EQ(fromSpans, fromParts);
    EXPECT_TRUE(SameBox(box, PixelBox(parts, kScreen)));
}

} // namespace
