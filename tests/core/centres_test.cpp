/*
 * Checks how the seven centres of a triangle become pixel positions on the screen, from rounding
 * one coordinate up to the full measurement. ComputeCentres yields the radii and each centre as an
 * offset from vertex A; LocateCentres adds the position of A and decides what is shown.
 * FormatMeasurement takes the triangle from the shared g_view and fills texts and spots in one
 * call. Tests that place a triangle therefore change global state and end with ResetView, so that
 * the next test does not inherit it.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include "core/centres.h"
#include "core/measure.h"
#include "core/view.h"
#include "support/view_reset.h"

namespace {

struct CExpectedSpot {
    bool shown;
    int x;
    int y;
};

// The expected table is taken by reference to an array, so its length is checked at compile time;
// spots is a plain pointer and must hold kCentreCount entries.
void ExpectSpots(const CExpectedSpot (&expected)[kCentreCount], const CCentreSpot* spots,
                 const char* name)
{
    // This order is the index order of the spots and of CCentres::point: the tests below use 2 for
    // H, 4 for IA and 5 for IB.
    const char* const names[kCentreCount] = {"I", "O", "H", "G", "IA", "IB", "IC"};
    for (int i = 0; i < kCentreCount; ++i) {
        EXPECT_EQ(expected[i].shown, spots[i].shown) << name << " " << names[i];
        // Coordinates count only where both sides are shown. The 0, 0 of a hidden entry in the
        // tables is filler and is not compared.
        if (expected[i].shown && spots[i].shown) {
            EXPECT_EQ(expected[i].x, spots[i].x) << name << " " << names[i];
            EXPECT_EQ(expected[i].y, spots[i].y) << name << " " << names[i];
        }
    }
}

} // namespace

TEST(RoundPixel, HalvesGoAwayFromZero)
{
    struct Case {
        double t;
        int pixel;
    };
    const Case cases[] = {
        {70.5, 71}, {-70.5, -71}, {-70.71, -71}, {70.49, 70}, {-70.49, -70}, {0.5, 1},
        {-0.5, -1}, {0.0, 0}, {2147483647.0, INT_MAX},
        // Beyond the int range nothing is converted: the result saturates.
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {HUGE_VAL, INT_MAX}, {-HUGE_VAL, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pixel, RoundPixel(c.t)) << c.t;
    }
    // NaN is neither above nor below a limit, so it cannot saturate like the infinities and has
    // its own result, 0.
    EXPECT_EQ(0, RoundPixel(std::nan("")));
}

TEST(CentrePixel, OnlyNearTheScreenIsConverted)
{
    // The sum of origin and offset decides, against a screen size of 1280: 0 + 1537.5 is converted
    // and rounds to 1538, while 1538.0 is refused. On the low side 100 - 357.6 = -257.6 passes and
    // -258.5 does not.
    struct Case {
        int origin;
        double offset;
        bool converted;
        int pixel;
    };
    const Case cases[] = {
        {100, 29.289, true, 129},
        {100, -356.0, true, -256},       // MoveTo still shows it
        {100, -357.6, true, -258},       // MoveTo hides it: the margin leaves the rule to MoveTo
        {100, -358.5, false, 0},
        {0, 1280.0 + 257.5, true, 1538},
        {0, 1280.0 + 258.0, false, 0},
        {0, -2.1e9, false, 0},
        {0, 3.8e9, false, 0},
        {0, 1e300, false, 0},
        {0, HUGE_VAL, false, 0},
        {0, std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        // A value that no case expects: on refusal CentrePixel must leave the output untouched,
        // not write a 0 that looks like a position.
        int pixel = -12345;
        EXPECT_EQ(c.converted, CentrePixel(c.origin, c.offset, 1280, &pixel)) << c.offset;
        EXPECT_EQ(c.converted ? c.pixel : -12345, pixel) << c.offset;
    }
}

// The radii and all seven centres of the two reference triangles.
TEST(FormatMeasurement, CentresOfTwoTriangles)
{
    PlaceTriangleWithCentres(100, 100, 200, 100, 100, 200);
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(1280, 1024, texts, spots);
    EXPECT_STREQ(L"29.3", texts[7]);
    EXPECT_STREQ(L"70.7", texts[8]);
    const CExpectedSpot right[kCentreCount] = {
        {true, 129, 129}, {true, 150, 150}, {true, 100, 100}, {true, 133, 133},
        {true, 271, 271}, {true, 29, 171}, {true, 171, 29},
    };
    ExpectSpots(right, spots, "right isosceles");

    PlaceTriangleWithCentres(100, 300, 400, 300, 200, 100);
    FormatMeasurement(1280, 1024, texts, spots);
    EXPECT_STREQ(L"74.4", texts[7]);
    EXPECT_STREQ(L"158.1", texts[8]);
    // Half the perimeter is 403.22, so IB has x = 400 - 403.22 = -3.22. It lies left of the
    // screen, yet close enough to stay shown with a negative pixel.
    const CExpectedSpot scalene[kCentreCount] = {
        {true, 220, 226}, {true, 250, 250}, {true, 200, 200}, {true, 233, 233},
        {true, 503, 51}, {true, -3, 133}, {true, 280, 591},
    };
    ExpectSpots(scalene, spots, "scalene");
    ResetView();
}

// The positions do not depend on the reference; the radii scale with it.
TEST(ComputeCentres, PositionsIgnoreTheReference)
{
    // The scalene triangle of the test above as vectors from A to B and from A to C, with y
    // growing downwards.
    const CVector u = {300, 0};
    const CVector v = {100, -200};
    const double a = std::hypot(200.0, 200.0);
    const double b = std::hypot(100.0, 200.0);
    const double c = 300.0;
    const double angleA = std::atan2(200.0, 100.0);
    const double angleB = std::atan2(200.0, 200.0);
    const double angleC = kPi - angleA - angleB;
    CCentres one;
    CCentres ten;
    ComputeCentres(u, v, 100.0, c, b, a, angleA, angleB, angleC, 100, &one);
    // A reference of 10 instead of 100 makes each measured length ten times as large, so the sides
    // must be multiplied along with it: the 300 pixels of AB read 3000.
    ComputeCentres(u, v, 10.0, c * 10, b * 10, a * 10, angleA, angleB, angleC, 100, &ten);
    for (int i = 0; i < kCentreCount; ++i) {
        // Stops before the coordinates of a centre that could not be computed are compared.
        ASSERT_TRUE(one.point[i].valid && ten.point[i].valid) << i;
        EXPECT_NEAR(one.point[i].x, ten.point[i].x, 1e-9) << i;
        EXPECT_NEAR(one.point[i].y, ten.point[i].y, 1e-9) << i;
    }
    EXPECT_NEAR(one.r * 10, ten.r, 1e-9);
    EXPECT_NEAR(one.R * 10, ten.R, 1e-9);
}

TEST(FormatMeasurement, OrthocentreWithAnAxisParallelSide)
{
    struct Case {
        const char* name;
        int points[6];
        int hx;
        int hy;
    };
    // Expected H for the first case: the altitude from A is the line x = 100. The one from B is
    // perpendicular to AC = (150, 100), so 50 * 150 + (y - 200) * 100 = 0 gives y = 125. The
    // second case swaps x and y; in the third H falls on the right angle itself.
    const Case cases[] = {
        {"BC horizontal", {100, 100, 50, 200, 250, 200}, 100, 125},   // H straight below A
        {"BC vertical", {100, 100, 200, 50, 200, 250}, 125, 100},     // H level with A
        {"right angle at A", {300, 300, 300, 100, 500, 300}, 300, 300},
    };
    for (const Case& c : cases) {
        PlaceTriangleWithCentres(c.points[0], c.points[1], c.points[2], c.points[3], c.points[4], c.points[5]);
        wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
        CCentreSpot spots[kCentreCount];
        FormatMeasurement(1280, 1024, texts, spots);
        ASSERT_TRUE(spots[2].shown) << c.name;
        EXPECT_EQ(c.hx, spots[2].x) << c.name;
        EXPECT_EQ(c.hy, spots[2].y) << c.name;
    }
    ResetView();
}

TEST(LocateCentres, ClearShowFlagsHide)
{
    PlaceTriangleWithCentres(100, 100, 200, 100, 100, 200);
    // Cleared after the triangle is placed, because the placed triangle has all seven centres
    // shown. These flags govern spots 3 and 4 to 6.
    g_view.centroid.show = false;
    for (CTen& ten : g_view.excentre) {
        ten.show = false;
    }
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(1280, 1024, texts, spots);
    const CExpectedSpot expected[kCentreCount] = {
        {true, 129, 129}, {true, 150, 150}, {true, 100, 100}, {false, 0, 0},
        {false, 0, 0}, {false, 0, 0}, {false, 0, 0},
    };
    ExpectSpots(expected, spots, "G and excentres off");
    EXPECT_STREQ(L"29.3", texts[7]);    // the radii do not depend on the flags
    ResetView();
}

// A nearly flat triangle (twice its area is 1 pixel) throws IB billions of pixels away.
TEST(LocateCentres, FarOffExcentreIsHiddenWithoutConversion)
{
    // The cross product is 546 * 1079 - 307 * 1919 = 1, the smallest non-zero value whole pixels
    // can give, so the triangle still counts as proper.
    PlaceTriangleWithCentres(0, 0, 546, 307, 1919, 1079);
    CTriangle t;
    MeasureTriangle(&t);
    ASSERT_TRUE(t.proper);
    CCentres centres;
    ComputeCentres(t.u, t.v, t.ref, t.ab, t.ac, t.bc, t.angleA, t.angleB, t.angleC, 100, &centres);
    ASSERT_TRUE(centres.point[5].valid);
    EXPECT_LT(centres.point[5].x, -2e9);
    // Beyond INT_MAX (2147483647): converting such a double to int is undefined in C++, which is
    // why the range must be tested before the conversion.
    EXPECT_GT(centres.point[5].y, 3e9);

    CCentreSpot spots[kCentreCount];
    LocateCentres(centres, 0, 0, 1920, 1080, spots);
    EXPECT_FALSE(spots[5].shown);
    // Hiding is decided for each centre by itself: IA lies close to C and remains visible.
    EXPECT_TRUE(spots[4].shown);
    ResetView();
}
