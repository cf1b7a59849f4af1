/*
 * Checks the measurement of the triangle held in the shared g_view, from single angles to the nine
 * finished texts. Lengths are pixels times scale divided by a reference, which is either a fixed
 * number of pixels or the distance between two reference markers. A value that cannot be given
 * travels as a non-finite double and ends as "-" in the text. Tests that touch g_view set it up
 * first and call ResetView at the end, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "core/measure.h"
#include "core/view.h"
#include "support/view_reset.h"

namespace {

// The state the panel starts with: all three vertices shown, a reference of unit pixels.
void ResetWithUnit(unsigned unit, unsigned scale)
{
    ResetView();
    for (CTen& ten : g_view.vertex) {
        // With C hidden, everything but AB would be unavailable.
        ten.show = true;
    }
    // 1 takes general.unit as the reference; 0 takes the distance between the two model markers.
    g_view.general.modelRadio = 1;
    g_view.general.unit = unit;
    g_view.scale = scale;
}

} // namespace

TEST(FoldAngle, IntoZeroToPi)
{
    const double twoPi = 6.283185307179586;
    struct Case {
        double x;
        double folded;
    };
    // Sign and full turns drop out: 1.5 pi and -0.5 pi both fold to 0.5 pi, and 2 pi folds to 0.
    const Case cases[] = {
        {0.0, 0.0}, {kPi, kPi}, {-kPi, kPi}, {twoPi, 0.0}, {-twoPi, 0.0},
        {1.5 * kPi, twoPi - 1.5 * kPi}, {-0.5 * kPi, twoPi - (twoPi - 0.5 * kPi)},
        {0.25, 0.25}, {-0.25, 0.25},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.folded, FoldAngle(c.x)) << c.x;
    }
    EXPECT_FALSE(std::isfinite(FoldAngle(HUGE_VAL)));
    // Neighbouring doubles near 1e300 lie far more than a full turn apart, so no particular angle
    // is right; only the range can be demanded.
    const double folded = FoldAngle(1e300);
    EXPECT_TRUE(folded >= 0.0 && folded <= kPi);
}

TEST(VertexAngle, UnavailableOnACoincidentPointOrHiddenC)
{
    ResetWithUnit(100, 100);
    const CPoint32 p = {0, 0};
    const CPoint32 q1 = {10, 0};
    const CPoint32 q2 = {0, -7};
    EXPECT_DOUBLE_EQ(kPi / 2, VertexAngle(p, q1, q2));
    // A side of length zero has no direction, so there is no angle to measure, whichever of the
    // two points coincides with p.
    EXPECT_FALSE(std::isfinite(VertexAngle(p, p, q2)));
    EXPECT_FALSE(std::isfinite(VertexAngle(p, q1, p)));
    // The points passed in are unchanged and valid; the result changes because VertexAngle also
    // looks at the show flag of C in g_view.
    g_view.vertex[2].show = false;
    EXPECT_FALSE(std::isfinite(VertexAngle(p, q1, q2)));
    ResetView();
}

// The nine panel texts for the triangles and settings that decide each rule.
TEST(FormatMeasurement, NineTexts)
{
    struct Case {
        const char* name;
        int points[6];
        unsigned modelRadio;
        unsigned unit;
        int models[4];
        unsigned scale;
        bool showC;
        int angleKind;
        const wchar_t* texts[kMeasurementTextCount];
    };
    // Texts are in the order AB, AC, BC, the angles at A, B and C, area, r, R. The scale enters
    // the area squared: doubling it turns 5000 into 20000. With B on A, the angles at A and B lack
    // a side, while C sees both points in the same direction and reads 0.
    const Case cases[] = {
        {"right isosceles", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 100, true, 0,
         {L"100.00", L"100.00", L"141.42", L"90", L"45", L"45", L"5000.0", L"29.3", L"70.7"}},
        {"scale 200", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 200, true, 0,
         {L"200.00", L"200.00", L"282.84", L"90", L"45", L"45", L"20000.0", L"58.6", L"141.4"}},
        {"angle kind 8 as degrees", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 100,
         true, 8,
         {L"100.00", L"100.00", L"141.42", L"90", L"45", L"45", L"5000.0", L"29.3", L"70.7"}},
        {"angle kind -1 as degrees", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 100,
         true, -1,
         {L"100.00", L"100.00", L"141.42", L"90", L"45", L"45", L"5000.0", L"29.3", L"70.7"}},
        // 250 pixels between the reference markers measure 50: 500 pixels show 100.
        {"reference markers", {100, 100, 600, 100, 100, 400}, 0, 100, {10, 20, 160, 220}, 50,
         true, 0,
         {L"100.00", L"60.00", L"116.62", L"90", L"31", L"59", L"3000.0", L"21.7", L"58.3"}},
        {"odd cross product keeps its half", {0, 0, 3, 0, 0, 5}, 1, 100, {0, 0, 0, 0}, 100, true,
         0, {L"3.00", L"5.00", L"5.83", L"90", L"59", L"31", L"7.5", L"1.1", L"2.9"}},
        // 10000 * 1000 * 1000 does not fit 32 bits.
        {"inradius with scale 1000", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 1000,
         true, 0,
         {L"1000.00", L"1000.00", L"1414.21", L"90", L"45", L"45", L"500000.0", L"292.9",
          L"707.1"}},
        {"B on A", {100, 100, 100, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 100, true, 0,
         {L"0.00", L"100.00", L"100.00", L"-", L"-", L"0", L"0.0", L"-", L"-"}},
        {"collinear", {100, 100, 200, 100, 300, 100}, 1, 100, {0, 0, 0, 0}, 100, true, 0,
         {L"100.00", L"200.00", L"100.00", L"0", L"180", L"0", L"0.0", L"-", L"-"}},
        {"VertexC hidden", {100, 100, 200, 100, 100, 200}, 1, 100, {0, 0, 0, 0}, 100, false, 0,
         {L"100.00", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-"}},
        // Reference markers on one point: no length can be given, the angles still can.
        {"zero reference", {100, 100, 200, 100, 100, 200}, 0, 100, {50, 50, 50, 50}, 100, true,
         0, {L"-", L"-", L"-", L"90", L"45", L"45", L"-", L"-", L"-"}},
    };
    for (const Case& c : cases) {
        ResetWithUnit(c.unit, c.scale);
        // Overrides the mode set by ResetWithUnit, so this and the lines below must follow that
        // call. The marker positions matter only in mode 0: (10, 20) to (160, 220) is 250 pixels,
        // and at scale 50 the 500 pixels of AB give 500 * 50 / 250 = 100.
        g_view.general.modelRadio = c.modelRadio;
        g_view.model[0].pointX = c.models[0];
        g_view.model[0].pointY = c.models[1];
        g_view.model[1].pointX = c.models[2];
        g_view.model[1].pointY = c.models[3];
        g_view.vertex[2].show = c.showC;
        g_view.general.angleKind = c.angleKind;
        PlaceVertices(c.points[0], c.points[1], c.points[2], c.points[3], c.points[4], c.points[5]);
        wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
        // Needed for the call only; this test does not look at the positions.
        CCentreSpot spots[kCentreCount];
        FormatMeasurement(1280, 1024, texts, spots);
        for (int i = 0; i < kMeasurementTextCount; ++i) {
            EXPECT_STREQ(c.texts[i], texts[i]) << c.name << ", field " << 1000 + i;
        }
    }
    ResetView();
}

TEST(MeasureTriangle, UnavailableValuesAndProperness)
{
    ResetWithUnit(100, 100);
    PlaceVertices(100, 100, 200, 100, 100, 200);
    CTriangle t;
    MeasureTriangle(&t);
    EXPECT_TRUE(t.proper);
    // u runs from A to B and v from A to C, both in pixels, before scale and reference are
    // applied.
    EXPECT_EQ(100, t.u.x);
    EXPECT_EQ(100, t.v.y);
    EXPECT_EQ(100.0, t.ref);

    PlaceVertices(100, 100, 200, 100, 300, 100);
    MeasureTriangle(&t);
    EXPECT_FALSE(t.proper);
    // Exact, not approximate: the cross product of collinear whole-pixel points is 0.
    EXPECT_EQ(0.0, t.area);
    // B lies between A and C, so the two sides leave it in opposite directions.
    EXPECT_DOUBLE_EQ(kPi, t.angleB);

    PlaceVertices(100, 100, 200, 100, 100, 200);
    g_view.vertex[2].show = false;
    // The same object is measured again on purpose: finite values left from the earlier triangles
    // must be replaced by unavailable ones.
    MeasureTriangle(&t);
    EXPECT_FALSE(t.proper);
    EXPECT_TRUE(std::isfinite(t.ab));
    EXPECT_FALSE(std::isfinite(t.ac) || std::isfinite(t.bc) || std::isfinite(t.area));
    ResetView();
}

TEST(MeasureTriangle, LargestScaleGivesTheExactArea)
{
    struct Case {
        int bx;
        int cy;
        double pixelArea;
    };
    // Half the product of the legs, for instance 1279 * 1023 / 2 = 654208.5. Odd legs keep the
    // half in play.
    const Case cases[] = {{3, 5, 7.5}, {1001, 777, 388888.5}, {1279, 1023, 654208.5}};
    for (const Case& c : cases) {
        ResetWithUnit(100, 100000);
        PlaceVertices(0, 0, c.bx, 0, 0, c.cy);
        CTriangle t;
        MeasureTriangle(&t);
        // A scale of 100000 over a reference of 100 multiplies lengths by 1000 and areas by 1e6.
        // The products are whole numbers well below 2^53, which a double holds exactly, so
        // equality is demanded without a tolerance.
        EXPECT_EQ(c.pixelArea * 1e6, t.area) << c.bx << " x " << c.cy;
    }
    ResetView();
}
