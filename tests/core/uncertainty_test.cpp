// The uncertainty of the nine figures against a brute-force search of every combination of
// one-pixel moves, and its texts.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <string>
#include "core/uncertainty.h"
#include "core/view.h"
#include "support/view_reset.h"

namespace {

// Every vertex over its 3 x 3 neighbourhood and, with the reference on the screen, both
// reference markers too: up to 9^5 combinations, each measured in full.
void BruteForce(const CMeasureInput& input, double out[kMeasurementTextCount])
{
    double at[kMeasurementTextCount];
    MeasureFigures(input, at);
    double spread[kMeasurementTextCount] = {};
    const int models = input.referenceOnScreen ? 81 : 1;
    CMeasureInput moved = input;
    for (int m = 0; m < models; ++m) {
        if (input.referenceOnScreen) {
            moved.model[0] = {input.model[0].x + m % 9 % 3 - 1, input.model[0].y + m % 9 / 3 - 1};
            moved.model[1] = {input.model[1].x + m / 9 % 3 - 1, input.model[1].y + m / 9 / 3 - 1};
        }
        for (int k = 0; k < 729; ++k) {
            const int n[3] = {k % 9, k / 9 % 9, k / 81};
            for (int i = 0; i < 3; ++i) {
                moved.vertex[i] = {input.vertex[i].x + n[i] % 3 - 1, input.vertex[i].y + n[i] / 3 - 1};
            }
            double f[kMeasurementTextCount];
            MeasureFigures(moved, f);
            for (int i = 0; i < kMeasurementTextCount; ++i) {
                if (std::isfinite(f[i]) && std::isfinite(at[i])) {
                    spread[i] = std::fmax(spread[i], std::fabs(f[i] - at[i]));
                }
            }
        }
    }
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        out[i] = std::isfinite(at[i]) ? spread[i] : kInfinity;
    }
}

CMeasureInput Input(int ax, int ay, int bx, int by, int cx, int cy)
{
    CMeasureInput in = {};
    in.vertex[0] = {ax, ay};
    in.vertex[1] = {bx, by};
    in.vertex[2] = {cx, cy};
    in.vertexCShown = true;
    in.referenceOnScreen = false;
    in.model[0] = {100, 100};
    in.model[1] = {200, 100};
    in.referencePixels = 100;
    in.scale = 100;
    return in;
}

CMeasureInput OnScreen(CMeasureInput in, int x1, int y1, int x2, int y2, unsigned scale)
{
    in.referenceOnScreen = true;
    in.model[0] = {x1, y1};
    in.model[1] = {x2, y2};
    in.scale = scale;
    return in;
}

CMeasureInput Typed(CMeasureInput in, unsigned pixels, unsigned scale)
{
    in.referencePixels = pixels;
    in.scale = scale;
    return in;
}

CMeasureInput WithoutC(CMeasureInput in)
{
    in.vertexCShown = false;
    return in;
}

void ExpectLikeBruteForce(const CMeasureInput& input, const std::string& name)
{
    double fast[kMeasurementTextCount];
    double slow[kMeasurementTextCount];
    ComputeUncertainty(input, fast);
    BruteForce(input, slow);
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        if (!std::isfinite(slow[i])) {
            EXPECT_FALSE(std::isfinite(fast[i])) << name << " figure " << i << ": " << fast[i];
            continue;
        }
        EXPECT_NEAR(slow[i], fast[i], 1e-9 * std::fmax(1.0, slow[i])) << name << " figure " << i;
    }
}

} // namespace

TEST(Uncertainty, EqualsTheBruteForceSearch)
{
    ResetView();
    struct Case {
        const char* name;
        CMeasureInput input;
    };
    const Case cases[] = {
        {"the default triangle", Input(100, 150, 235, 150, 100, 200)},
        {"reference markers on the screen", OnScreen(Input(100, 150, 235, 150, 100, 200), 100, 100, 200, 100, 100)},
        {"reference markers ten pixels apart", OnScreen(Input(300, 400, 700, 100, 650, 500), 50, 50, 60, 50, 3)},
        {"reference markers on a slant", OnScreen(Input(10, 10, 900, 40, 400, 700), 20, 30, 91, 107, 250)},
        {"typed reference", Typed(Input(0, 0, 1000, 0, 0, 1000), 37, 12)},
        {"equilateral-like", Input(500, 500, 600, 500, 550, 413)},
        {"obtuse", Input(0, 0, 400, 0, 390, 30)},
        {"near flat", Input(0, 0, 100, 0, 50, 1)},
        {"flat", Input(0, 0, 100, 0, 200, 0)},
        {"flat with C between", Input(0, 0, 200, 0, 100, 0)},
        {"A and B one pixel apart", Input(0, 0, 1, 0, 50, 40)},
        {"A on B", Input(20, 20, 20, 20, 80, 90)},
        {"tiny", Input(5, 5, 7, 5, 5, 8)},
        {"C hidden", WithoutC(Input(100, 150, 235, 150, 100, 200))},
        {"C hidden, reference on the screen", WithoutC(OnScreen(Input(0, 0, 30, 40, 5, 5), 0, 0, 12, 0, 7))},
        {"far off the screen", Input(-5000, 3000, 9000, -7000, 120000, 50)},
    };
    for (const Case& c : cases) {
        ExpectLikeBruteForce(c.input, c.name);
    }
}

TEST(Uncertainty, EqualsTheBruteForceSearchOnRandomTriangles)
{
    ResetView();
    std::mt19937 random(22);
    std::uniform_int_distribution<int> coordinate(-200, 1400);
    std::uniform_int_distribution<int> small(0, 12);
    for (int n = 0; n < 12; ++n) {
        CMeasureInput in = Input(coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                                 coordinate(random), coordinate(random));
        if (n % 3 == 0) {
            // Short sides: one pixel then matters most.
            in.vertex[1] = {in.vertex[0].x + small(random), in.vertex[0].y + small(random)};
        }
        if (n % 2 == 0) {
            in = OnScreen(in, coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                          static_cast<unsigned>(1 + small(random) * 40));
        }
        ExpectLikeBruteForce(in, "random triangle " + std::to_string(n));
    }
}

TEST(Uncertainty, KnownBoundsAndTheFiguresThatHaveNone)
{
    ResetView();
    double u[kMeasurementTextCount];
    // A side of 135 pixels along x measured in pixels: both ends one pixel outwards and one
    // across give sqrt(137^2 + 2^2) - 135.
    ComputeUncertainty(Input(100, 150, 235, 150, 100, 200), u);
    EXPECT_NEAR(std::sqrt(137.0 * 137.0 + 4.0) - 135.0, u[0], 1e-12);
    // A flat triangle: its area of 0 can grow, r and R cannot be given.
    ComputeUncertainty(Input(0, 0, 100, 0, 200, 0), u);
    EXPECT_TRUE(std::isfinite(u[6]));
    EXPECT_GT(u[6], 100.0);
    EXPECT_FALSE(std::isfinite(u[7]));
    EXPECT_FALSE(std::isfinite(u[8]));
    // Near flat: the circumradius is huge and so is its bound, but it is a number.
    ComputeUncertainty(Input(0, 0, 100, 0, 50, 1), u);
    EXPECT_TRUE(std::isfinite(u[8]));
    EXPECT_GT(u[8], 1000.0);
    // A on B: AB is 0 and has a bound; the angles at A and B have none.
    ComputeUncertainty(Input(20, 20, 20, 20, 80, 90), u);
    EXPECT_NEAR(2.0 * std::sqrt(2.0), u[0], 1e-12);
    EXPECT_FALSE(std::isfinite(u[3]));
    EXPECT_FALSE(std::isfinite(u[4]));
    // The reference doubles: every length bound halves, the angles' stay.
    double half[kMeasurementTextCount];
    ComputeUncertainty(Typed(Input(0, 0, 300, 40, 120, 250), 100, 100), u);
    ComputeUncertainty(Typed(Input(0, 0, 300, 40, 120, 250), 200, 100), half);
    for (int i : {0, 1, 2, 7, 8}) {
        EXPECT_NEAR(u[i] / 2.0, half[i], 1e-9) << i;
    }
    for (int i : {3, 4, 5}) {
        EXPECT_DOUBLE_EQ(u[i], half[i]) << i;
    }
    EXPECT_NEAR(u[6] / 4.0, half[6], 1e-9);
}

TEST(Uncertainty, TextsInThePanelsUnitWithTwoSignificantDigits)
{
    ResetView();
    struct Case {
        int index;
        int angleKind;
        double value;
        const wchar_t* text;
    };
    const double degree = kPi / 180.0;
    const Case cases[] = {
        {0, 0, 2.0146, L"2.01"},       // decimals of the panel (2) when they give two digits
        {0, 0, 0.00421, L"0.0042"},    // more decimals for a small bound
        {0, 0, 1234.5, L"1234.50"},
        {6, 0, 0.5, L"0.50"},          // area: one decimal, widened to two digits
        {7, 0, 12.34, L"12.3"},        // radii: one decimal
        {3, 0, 1.5 * degree, L"1.5"},  // degrees with no decimals, widened
        {3, 0, 12.0 * degree, L"12"},
        {3, 1, 2.5 / 60.0 * degree, L"0\u00b03\u2032"},
        {3, 1, 20.0 / 3600.0 * degree, L"0\u00b00\u203220\u2033"},
        {3, 3, 0.0123, L"0.0123"},     // radians: four decimals
        {4, 4, 0.5 * kPi / 200.0, L"0.50"},
        {0, 0, kInfinity, L"-"},
    };
    for (const Case& c : cases) {
        g_view.general.angleKind = c.angleKind;
        wchar_t text[kValueTextCapacity];
        FormatUncertainty(c.index, c.value, text);
        EXPECT_STREQ(c.text, text) << c.index << " " << c.value;
    }
    ResetView();
}
