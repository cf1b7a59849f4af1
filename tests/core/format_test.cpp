/*
 * Checks the texts made from numbers and angles, including input that has no usable value and must
 * give "-". FormatNumber chooses between fixed and exponent form by the size of the number. The
 * angle routines take radians and receive their precision and units as arguments, whereas
 * FormatAngle reads both from the shared g_view and picks the form by angleKind. Each routine
 * writes into a buffer of kValueTextCapacity characters supplied by the caller.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/format.h"
#include "core/view.h"
#include "support/view_reset.h"

namespace {

// Returns a string object, so that EXPECT_EQ compares contents and not the addresses of two
// buffers.
std::wstring Number(double x, int decimals)
{
    wchar_t text[kValueTextCapacity];
    FormatNumber(x, decimals, text);
    return text;
}

double Degrees(double degrees)
{
    return degrees * kPi / 180.0;
}

// The C library writes two or three exponent digits; both are right.
void ExpectExponentForm(const std::wstring& text, const std::wstring& mantissa, int exponent)
{
    // Fits exponents from 10 to 99 only, since the longer form puts a single 0 before the digits.
    const std::wstring two = mantissa + L"e+" + std::to_wstring(exponent);
    const std::wstring three = mantissa + L"e+0" + std::to_wstring(exponent);
    EXPECT_TRUE(text == two || text == three) << text;
}

} // namespace

TEST(FormatNumber, FixedForm)
{
    struct Case {
        double x;
        int decimals;
        const wchar_t* text;
    };
    // From the cases with large numbers: at most 9 - e decimals remain, where e is the power of
    // ten, so no more than ten digits appear. 1234567.891 has e = 6 and keeps 3 decimals of the 5
    // asked for.
    const Case cases[] = {
        {123.456, 2, L"123.46"},
        {0.0, 2, L"0.00"},
        {0.0, 7, L"0.0000000"},
        {0.0, 12, L"0.000000000000"},         // zero keeps every decimal
        {1.005, 2, L"1.01"},                  // the nudge lifts the stored double over the half
        {2.675, 2, L"2.68"},
        {0.125, 2, L"0.13"},
        {123456.789, 5, L"123456.7890"},      // e = 5: decimals cut to 4
        {1234567.891, 5, L"1234567.891"},     // e = 6: 3 decimals
        {1234567890.4, 3, L"1234567890"},     // e = 9: no decimals
        {9999999999.4, 2, L"9999999999"},     // just under 10^10
        {0.000123, 5, L"0.00012"},            // small numbers keep all their decimals
        {2.5, -1, L"3"},                      // negative decimals as none
        {-123.456, 2, L"-123.46"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, Number(c.x, c.decimals)) << c.x << " with " << c.decimals;
    }
}

TEST(FormatNumber, ExponentFromTenToTheTenWhateverTheDecimals)
{
    // The mantissa has seven decimals whatever was asked: 1.2345678901 rounds to 1.2345679.
    ExpectExponentForm(Number(12345678901.0, 2), L"1.2345679", 10);
    ExpectExponentForm(Number(1e10, 0), L"1.0000000", 10);
    ExpectExponentForm(Number(1e10, 7), L"1.0000000", 10);
    ExpectExponentForm(Number(3.25e15, 3), L"3.2500000", 15);
}

TEST(FormatNumber, UnusableInputStaysSafe)
{
    EXPECT_EQ(L"-", Number(HUGE_VAL, 2));
    EXPECT_EQ(L"-", Number(std::nan(""), 2));
    // A million decimals would overrun the buffer, so the count has to be cut; only the leading
    // zeros and the length are fixed here.
    const std::wstring tiny = Number(1e-300, 1000000);
    EXPECT_LT(tiny.size(), static_cast<size_t>(kValueTextCapacity));
    EXPECT_EQ(0u, tiny.find(L"0.000000000000"));
    // Close to the largest double, about 1.797e308, where scaling the number up on the way would
    // overflow.
    const std::wstring huge = Number(1.7e308, 5);
    EXPECT_EQ(0u, huge.find(L"1.7000000e+")) << huge;
}

TEST(FormatAngle, EveryRoutine)
{
    enum Routine { kTurn, kRadian, kDegMin, kDegMinSec };
    struct Case {
        Routine routine;
        double angle;
        int decimals;
        unsigned units;
        const wchar_t* text;
    };
    const double oneDegreeHalfMinute = 1.0 + 30.0 / 3600.0;
    // Rounding comes before the split into parts, so it carries: 59.995 degrees are 59 degrees
    // 59.7 minutes, which must read 60°0′ and not 59°60′. 12.3456 degrees are 20.736 minutes past
    // 12, hence 21′, or 20′44″ with seconds. Decimals and units of 0 mark arguments the routine
    // does not take.
    const Case cases[] = {
        {kTurn, Degrees(90), 0, 360, L"90"},
        {kTurn, Degrees(90), 0, 400, L"100"},
        {kTurn, Degrees(90), 0, 100, L"25"},
        {kTurn, Degrees(90), 0, 6400, L"1600"},
        {kTurn, Degrees(90), 2, 12, L"3.00"},
        {kTurn, kPi, 1, 360, L"180.0"},
        {kRadian, Degrees(60), 4, 0, L"1.0472"},
        {kRadian, kPi, 7, 0, L"3.1415927"},
        {kDegMin, Degrees(30.5), 0, 0, L"30°30′"},
        {kDegMin, Degrees(12.3456), 0, 0, L"12°21′"},
        {kDegMin, Degrees(59.995), 0, 0, L"60°0′"},
        {kDegMin, Degrees(89.99999), 0, 0, L"90°0′"},
        {kDegMin, 0.0, 0, 0, L"0°0′"},
        {kDegMin, kPi, 0, 0, L"180°0′"},
        {kDegMinSec, Degrees(30.5), 0, 0, L"30°30′0″"},
        {kDegMinSec, Degrees(oneDegreeHalfMinute), 0, 0, L"1°0′30″"},
        {kDegMinSec, Degrees(12.3456), 0, 0, L"12°20′44″"},
        {kDegMinSec, Degrees(89.99999), 0, 0, L"90°0′0″"},
        {kDegMinSec, kPi, 0, 0, L"180°0′0″"},
        {kDegMinSec, 0.0, 0, 0, L"0°0′0″"},
        {kTurn, HUGE_VAL, 2, 360, L"-"},
        {kRadian, HUGE_VAL, 4, 0, L"-"},
        {kDegMin, HUGE_VAL, 0, 0, L"-"},
        {kDegMinSec, std::nan(""), 0, 0, L"-"},
        {kDegMinSec, 1e300, 0, 0, L"-"},      // too many seconds for an int
    };
    for (const Case& c : cases) {
        wchar_t text[kValueTextCapacity];
        switch (c.routine) {
        case kTurn:
            FormatTurnFraction(c.angle, c.decimals, c.units, text);
            break;
        case kRadian:
            FormatRadian(c.angle, c.decimals, text);
            break;
        case kDegMin:
            FormatDegMin(c.angle, text);
            break;
        case kDegMinSec:
            FormatDegMinSec(c.angle, text);
            break;
        }
        // Compares characters; EXPECT_EQ on two wchar_t pointers would compare addresses.
        EXPECT_STREQ(c.text, text) << "routine " << c.routine << ", angle " << c.angle;
    }
}

TEST(FormatAngle, UnitByAngleKind)
{
    struct Case {
        int kind;
        const wchar_t* text;
    };
    // A quarter turn in each unit: 400 / 4 = 100 for kind 4, 6400 / 4 = 1600 for kind 6, and circ
    // / 4 = 3 for kind 7. Kinds outside 0 to 7 fall back to degrees.
    const Case cases[] = {
        {0, L"90.0"}, {1, L"90°0′"}, {2, L"90°0′0″"}, {3, L"1.57080"}, {4, L"100.00"},
        {5, L"25.000"}, {6, L"1600.0000"}, {7, L"3.00000"}, {8, L"90.0"}, {-1, L"90.0"},
    };
    ResetView();
    // Differing precisions reveal a kind that reads the wrong setting; only radians and kind 7
    // share the value 5.
    g_view.general.decimalDegree = 1;
    g_view.general.decimalRadian = 5;
    g_view.general.decimalGrad = 2;
    g_view.general.decimalPercent = 3;
    g_view.general.decimalMil = 4;
    g_view.general.decimalOthers = 5;
    g_view.general.circ = 12;
    for (const Case& c : cases) {
        g_view.general.angleKind = c.kind;
        wchar_t text[kValueTextCapacity];
        FormatAngle(Degrees(90), text);
        EXPECT_STREQ(c.text, text) << "kind " << c.kind;
    }
    ResetView();
}
