// Recompute on a real, hidden panel from the program's template, with real centre marker windows.
#include <gtest/gtest.h>
#include <cmath>
#include "app/recompute.h"
#include "core/format.h"
#include "core/measure.h"
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

INT_PTR CALLBACK QuietDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

class RecomputeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        for (int i = 0; i < kMarkerCount; ++i) {
            TenAt(i)->markerIndex = i;
        }
        for (CTen& ten : g_view.vertex) {
            ten.show = true;
        }
        for (int i = 0; i < kCentreCount; ++i) {
            TenAt(kIncentre + i)->show = true;
        }
        g_view.general.modelRadio = 1;
        panel = CreateLanguageDialog(IDD_PANEL, nullptr, QuietDlgProc, 0);
        ASSERT_NE(nullptr, panel);
        // A new panel may get the handle of an earlier one: its fields show nothing yet.
        ForgetFieldTexts();
        // The centre markers' own windows, made hidden as at start-up.
        for (int i = 0; i < kCentreCount; ++i) {
            CTen& ten = *TenAt(kIncentre + i);
            ten.Create(panel, false);
            ASSERT_NE(nullptr, ten.hwnd);
            ASSERT_FALSE(IsWindowVisible(ten.hwnd));
        }
    }

    void TearDown() override
    {
        DestroyMarkerWindows();
        if (panel) {
            DestroyWindow(panel);
        }
        ResetView();
    }

    void ExpectFields(const wchar_t* const (&texts)[kMeasurementTextCount])
    {
        for (int i = 0; i < kMeasurementTextCount; ++i) {
            EXPECT_EQ(texts[i], ItemText(panel, IDC_VALUE_FIRST + i)) << "field " << 1000 + i;
        }
    }

    // The marker is on the screen, its tip at (x, y).
    static void ExpectShownAt(const CTen& ten, int x, int y)
    {
        EXPECT_TRUE(ten.placed) << ten.markerIndex;
        EXPECT_TRUE(IsWindowVisible(ten.hwnd)) << ten.markerIndex;
        EXPECT_EQ(x, ten.pointX) << ten.markerIndex;
        EXPECT_EQ(y, ten.pointY) << ten.markerIndex;
        RECT rect;
        GetWindowRect(ten.hwnd, &rect);
        EXPECT_EQ(x - ten.tipX, rect.left) << ten.markerIndex;
        EXPECT_EQ(y - ten.tipY, rect.top) << ten.markerIndex;
    }

    static void ExpectHidden(const CTen& ten)
    {
        EXPECT_FALSE(ten.placed) << ten.markerIndex;
        EXPECT_FALSE(IsWindowVisible(ten.hwnd)) << ten.markerIndex;
    }

    HWND panel = nullptr;
};

} // namespace

TEST_F(RecomputeTest, WritesTheNineFieldsAndMovesTheCentres)
{
    PlaceVertices(100, 100, 200, 100, 100, 200);
    Recompute(panel);
    ExpectFields({L"100.00", L"100.00", L"141.42", L"90", L"45", L"45", L"5000.0", L"29.3", L"70.7"});
    ExpectShownAt(g_view.incentre, 129, 129);
    ExpectShownAt(g_view.circumcentre, 150, 150);
    ExpectShownAt(g_view.orthocentre, 100, 100);
    ExpectShownAt(g_view.centroid, 133, 133);
    ExpectShownAt(g_view.excentre[0], 271, 271);
    ExpectShownAt(g_view.excentre[1], 29, 171);
    ExpectShownAt(g_view.excentre[2], 171, 29);

    // Flattening the triangle clears the radii and hides every centre.
    PlaceVertices(100, 100, 200, 100, 300, 100);
    Recompute(panel);
    ExpectFields({L"100.00", L"200.00", L"100.00", L"0", L"180", L"0", L"0.0", L"-", L"-"});
    for (int i = 0; i < kCentreCount; ++i) {
        ExpectHidden(*TenAt(kIncentre + i));
    }
}

TEST_F(RecomputeTest, AngleUnitAndHiddenVertexC)
{
    g_view.general.angleKind = 2;
    g_view.general.decimalLength = 1;
    PlaceVertices(0, 0, 3, 0, 0, 5);
    Recompute(panel);
    ExpectFields({L"3.0", L"5.0", L"5.8", L"90°0′0″", L"59°2′10″", L"30°57′50″", L"7.5", L"1.1",
                  L"2.9"});

    g_view.vertex[2].show = false;
    Recompute(panel);
    ExpectFields({L"3.0", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-"});
    ExpectHidden(g_view.incentre);
}

TEST_F(RecomputeTest, ClearShowFlagHidesAProperCentre)
{
    PlaceVertices(100, 100, 200, 100, 100, 200);
    Recompute(panel);
    ExpectShownAt(g_view.centroid, 133, 133);
    g_view.centroid.show = false;
    Recompute(panel);
    ExpectHidden(g_view.centroid);
    ExpectShownAt(g_view.circumcentre, 150, 150);
}

// IB of this nearly flat triangle lies billions of pixels away: it is hidden without MoveTo, so its
// stored point stays as it was and no pixel is ever converted from it.
TEST_F(RecomputeTest, FarOffExcentreStaysHidden)
{
    PlaceVertices(100, 100, 200, 100, 100, 200);
    Recompute(panel);
    CTen& ib = g_view.excentre[1];
    ExpectShownAt(ib, 29, 171);

    PlaceVertices(0, 0, 546, 307, 1919, 1079);
    Recompute(panel);
    ExpectHidden(ib);
    EXPECT_EQ(29, ib.pointX);
    EXPECT_EQ(171, ib.pointY);
    EXPECT_NE(L"-", ItemText(panel, IDC_VALUE_FIRST + 7));
}

TEST_F(RecomputeTest, FieldTextsAreKeptInMemoryNotReadBack)
{
    ForgetFieldTexts();
    SetFieldText(panel, IDC_VALUE_FIRST, L"12.50");
    EXPECT_EQ(L"12.50", ItemText(panel, IDC_VALUE_FIRST));
    // Written behind its back: the same text again is not written, so nothing was read back.
    SetDlgItemTextW(panel, IDC_VALUE_FIRST, L"x");
    SetFieldText(panel, IDC_VALUE_FIRST, L"12.50");
    EXPECT_EQ(L"x", ItemText(panel, IDC_VALUE_FIRST));
    SetFieldText(panel, IDC_VALUE_FIRST, L"12.51");
    EXPECT_EQ(L"12.51", ItemText(panel, IDC_VALUE_FIRST));
    // Forgotten texts are written again.
    SetDlgItemTextW(panel, IDC_VALUE_FIRST, L"x");
    ForgetFieldTexts();
    SetFieldText(panel, IDC_VALUE_FIRST, L"12.51");
    EXPECT_EQ(L"12.51", ItemText(panel, IDC_VALUE_FIRST));
}
