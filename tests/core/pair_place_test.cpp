// A pair of markers put back as a whole keeps its offset and moves only as far as its areas need.
#include <gtest/gtest.h>
#include "core/pair_place.h"

namespace {

struct CPairCase {
    const char* what;
    POINT first;
    POINT offset;
    RECT area;
    bool placed;
    POINT a;
};

const RECT kScreen = {10, 20, 1270, 1000};    // tips allowed in x 10..1269, y 20..999

const CPairCase kPairCases[] = {
    {"fits as it is", {100, 100}, {300, 40}, kScreen, true, {100, 100}},
    {"second left of the screen: both move right", {100, 100}, {-300, 0}, kScreen, true, {310, 100}},
    {"second above: both move down", {100, 100}, {0, -150}, kScreen, true, {100, 170}},
    {"second past the right edge: both move left", {1200, 100}, {100, 0}, kScreen, true, {1169, 100}},
    {"first outside, second inside", {0, 0}, {50, 50}, kScreen, true, {10, 20}},
    {"exactly as wide as the area", {100, 100}, {1259, 0}, kScreen, true, {10, 100}},
    {"wider than the area", {100, 100}, {1260, 0}, kScreen, false, {0, 0}},
    {"taller than the area", {100, 100}, {0, -980}, kScreen, false, {0, 0}},
};

class PairPlace : public testing::TestWithParam<CPairCase> {};

} // namespace

TEST_P(PairPlace, KeepsTheOffsetInsideTheArea)
{
    const CPairCase& c = GetParam();
    POINT a = {-1, -1};
    POINT b = {-1, -1};
    ASSERT_EQ(c.placed, PlacePair(c.first, c.offset, c.area, c.area, &a, &b)) << c.what;
    if (!c.placed) {
        EXPECT_EQ(-1, a.x) << "nothing written";
        return;
    }
    EXPECT_EQ(c.a.x, a.x) << c.what;
    EXPECT_EQ(c.a.y, a.y) << c.what;
    EXPECT_EQ(c.offset.x, b.x - a.x) << c.what;
    EXPECT_EQ(c.offset.y, b.y - a.y) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PairPlace, testing::ValuesIn(kPairCases));

// Each marker has an area of its own (their bodies face other ways): each tip lands in its own.
TEST(PairPlaceAreas, EachTipInItsOwnArea)
{
    const RECT areaA = {40, 40, 1200, 900};
    const RECT areaB = {0, 0, 1100, 1000};
    POINT a;
    POINT b;
    ASSERT_TRUE(PlacePair({30, 950}, {1000, 30}, areaA, areaB, &a, &b));
    EXPECT_EQ(40, a.x);
    EXPECT_EQ(899, a.y);
    EXPECT_EQ(1040, b.x);
    EXPECT_EQ(929, b.y);
    EXPECT_FALSE(PlacePair({30, 950}, {1090, 0}, areaA, areaB, &a, &b));
}
