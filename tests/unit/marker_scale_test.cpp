// The markers and their swatches at every monitor scale: 100 % exactly the shape table, larger
// scales grown with the tip on its own pixel, the label inside the body, and a change of scale
// (WM_DPICHANGED, a move onto a monitor of another scale) keeping the tip where it is.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/dpi_scale.h"
#include "core/marker_label.h"
#include "core/marker_scale.h"
#include "core/monitors.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/monitor_dpi.h"
#include "screen/monitor_list.h"
#include "options/dpi_follow.h"
#include "options/each_point_page.h"
#include "support/each_point_host.h"
#include "support/marker_fixture.h"
#include "support/settings_owner.h"
#include "options/settings_frame.h"
#include "support/view_reset.h"

namespace {

const int kDpis[] = {96, 120, 144, 168, 192};

// The region's pixels as a box and a test for one pixel.
struct CRegionPixels {
    HRGN region = nullptr;
    RECT box = {0, 0, 0, 0};
    explicit CRegionPixels(HWND window)
    {
        region = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(window, region) == ERROR) {
            DeleteObject(region);
            region = nullptr;
            return;
        }
        GetRgnBox(region, &box);
    }
    ~CRegionPixels()
    {
        if (region) {
            DeleteObject(region);
        }
    }
    bool Has(int x, int y) const { return region && PtInRegion(region, x, y); }
};

// The primary monitor given a scale for the markers, and given back afterwards.
class CPrimaryAt {
public:
    explicit CPrimaryAt(int dpi) : bounds_(Monitors().monitor[0].bounds) { OverrideMonitorDpi(bounds_, dpi); }
    ~CPrimaryAt() { OverrideMonitorDpi(bounds_, 0); }

private:
    RECT bounds_;
};

class MarkerScaleTest : public testing::Test {
protected:
    void TearDown() override { DestroyMarkers(); }
    CTestOwner owner;
};

// Ink of a marker painted in black with a white label, counted inside and outside its region.
void CountLabelInk(CTen& ten, int* ink, int* outside)
{
    ten.haikei = RGB(0, 0, 0);
    ten.mojiIro = RGB(255, 255, 255);
    RECT client;
    GetClientRect(ten.hwnd, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Paint(ten.hwnd, ten, dc);
    const CRegionPixels pixels(ten.hwnd);
    *ink = 0;
    *outside = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            if (GetPixel(dc, x, y) != RGB(0, 0, 0)) {
                ++*ink;
                *outside += pixels.Has(x, y) ? 0 : 1;
            }
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace

// At 100 % the shape is the table's, point for point: markers look exactly as before.
TEST(MarkerShapeAt, IsTheTableAtOneHundredPercent)
{
    for (int muki = 0; muki < 8; ++muki) {
        SCOPED_TRACE(muki);
        const CShapeRow& row = ShapeRowFor(muki);
        const CMarkerShape shape = MarkerShapeAt(muki, 96);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row.p[i].x, shape.triangle[i].x);
            EXPECT_EQ(row.p[i].y, shape.triangle[i].y);
        }
        for (int i = 0; i < kDiscPoints; ++i) {
            EXPECT_EQ(row.label.x + kDiscOffsets[i].x, shape.disc[i].x);
            EXPECT_EQ(row.label.y + kDiscOffsets[i].y, shape.disc[i].y);
        }
        EXPECT_EQ(row.label.x, shape.label.x);
        EXPECT_EQ(row.label.y, shape.label.y);
        EXPECT_EQ(16, shape.labelHalf);
        EXPECT_EQ(kMarkerLabelPixelHeight, shape.fontPixels);
    }
}

TEST(MarkerShapeAt, GrowsWithTheScaleAndKeepsTheTipEdges)
{
    const struct { int value; int dpi; int expected; } cases[] = {
        {0, 192, 0}, {1, 192, 1}, {-1, 192, -1}, {2, 144, 2}, {-2, 144, -2},    // the tip's own edges
        {19, 96, 19}, {19, 144, 29}, {19, 192, 38}, {-18, 144, -27}, {13, 120, 16}, {9, 168, 16},
        {-7, 144, -11}, {20, 0, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ScaleShapeCoordinate(c.value, c.dpi)) << c.value << " at " << c.dpi;
    }
    EXPECT_EQ(24, MarkerShapeAt(1, 192).fontPixels);
    EXPECT_EQ(32, MarkerShapeAt(1, 192).labelHalf);
    EXPECT_EQ(18, MarkerShapeAt(1, 144).fontPixels);
    // Any direction outside 0 to 7 is direction 1, at any scale.
    EXPECT_EQ(MarkerShapeAt(1, 144).label.y, MarkerShapeAt(42, 144).label.y);
    // The body's side: right and below for direction 1, left and above for 4.
    EXPECT_EQ(0, MarkerShapeAt(1, 144).quadrant.left);
    EXPECT_EQ(0, MarkerShapeAt(1, 144).quadrant.top);
    EXPECT_EQ(1, MarkerShapeAt(4, 144).quadrant.right);
    EXPECT_EQ(1, MarkerShapeAt(4, 144).quadrant.bottom);
}

// Every marker window at every scale and direction: the tip on the point, the tip pixel open beside
// the body and at the corner of the window (nothing of the body reaches past it), the size grown with
// the scale, and the label's ink inside the body.
TEST_F(MarkerScaleTest, EveryShapeAtEveryScaleHasItsTipOnThePointAndItsLabelInside)
{
    SIZE at96[8] = {};
    for (int dpi : kDpis) {
        const CPrimaryAt scale(dpi);
        for (int muki = 0; muki < 8; ++muki) {
            SCOPED_TRACE(testing::Message() << "dpi " << dpi << " muki " << muki);
            CTen& ten = CreateMarker(owner, kVertexA, 400, 400, muki, false);
            ASSERT_TRUE(ten.hwnd);
            EXPECT_EQ(dpi, ten.dpi);
            const POINT tip = WindowTip(ten);
            EXPECT_EQ(400, tip.x);
            EXPECT_EQ(400, tip.y);
            const CRegionPixels pixels(ten.hwnd);
            ASSERT_TRUE(pixels.region);
            // The tip pixel itself stays open to the picture; the body starts right beside it.
            EXPECT_FALSE(pixels.Has(ten.tipX, ten.tipY));
            bool besideTip = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    besideTip = besideTip || pixels.Has(ten.tipX + dx, ten.tipY + dy);
                }
            }
            EXPECT_TRUE(besideTip);
            RECT window;
            GetWindowRect(ten.hwnd, &window);
            const int windowWidth = window.right - window.left;
            const int windowHeight = window.bottom - window.top;
            EXPECT_TRUE(ten.tipX == 0 || ten.tipX == windowWidth - 1) << ten.tipX;
            EXPECT_TRUE(ten.tipY == 0 || ten.tipY == windowHeight - 1) << ten.tipY;
            const SIZE size = {pixels.box.right - pixels.box.left, pixels.box.bottom - pixels.box.top};
            if (dpi == 96) {
                at96[muki] = size;
            } else {
                // Grown as the scale, within the pixel or two of the tip's edges.
                EXPECT_NEAR(ScaleByDpi(at96[muki].cx, dpi, 96), size.cx, 2);
                EXPECT_NEAR(ScaleByDpi(at96[muki].cy, dpi, 96), size.cy, 2);
            }
            // The label centre is on the body: a press there grabs the marker.
            EXPECT_TRUE(pixels.Has(ten.labelX, ten.labelY));
            int ink = 0;
            int outside = 0;
            CountLabelInk(ten, &ink, &outside);
            EXPECT_GT(ink, ScaleByDpi(4, dpi, 96)) << "no label drawn";
            EXPECT_EQ(0, outside) << "label pixels outside the marker's region";
            DestroyMarkers();
            if (HasFailure()) {
                return;
            }
        }
    }
}

// The label font grows as the shape does; at 100 % it is the dialog font's 12 pixels.
TEST(MarkerLabelFont, GrowsWithTheScale)
{
    for (int dpi : kDpis) {
        LOGFONTW font = {};
        ASSERT_TRUE(GetObjectW(MarkerLabelFont(dpi), sizeof(font), &font));
        EXPECT_EQ(-ScaleByDpi(kMarkerLabelPixelHeight, dpi, 96), font.lfHeight) << dpi;
        EXPECT_STREQ(L"MS UI Gothic", font.lfFaceName);
    }
    EXPECT_EQ(MarkerLabelFont(144), MarkerLabelFont(144)) << "made once per scale";
}

// More scales and faces than a fixed table held: each font is still made once and handed out again,
// not made anew at every paint or move (which leaked one font each time once the table was full).
TEST(FontCaches, EveryScaleAndFaceIsMadeOnce)
{
    std::vector<HFONT> labels;
    std::vector<HFONT> dialogs;
    for (int i = 0; i < 40; ++i) {
        labels.push_back(MarkerLabelFont(96 + 6 * i));
        LOGFONTW face = {};
        face.lfHeight = -(8 + i);
        wcscpy_s(face.lfFaceName, LF_FACESIZE, i % 2 ? L"MS UI Gothic" : L"MS Shell Dlg");
        dialogs.push_back(SharedScaledFont(face));
    }
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(labels[static_cast<size_t>(i)], MarkerLabelFont(96 + 6 * i)) << i;
            LOGFONTW face = {};
            face.lfHeight = -(8 + i);
            wcscpy_s(face.lfFaceName, LF_FACESIZE, i % 2 ? L"MS UI Gothic" : L"MS Shell Dlg");
            ASSERT_EQ(dialogs[static_cast<size_t>(i)], SharedScaledFont(face)) << i;
        }
    }
    for (int i = 0; i < 40; ++i) {
        LOGFONTW font = {};
        ASSERT_TRUE(GetObjectW(dialogs[static_cast<size_t>(i)], sizeof(font), &font)) << "still a font";
        EXPECT_EQ(-(8 + i), font.lfHeight);
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(labels[static_cast<size_t>(i)], labels[static_cast<size_t>(j)]);
            EXPECT_NE(dialogs[static_cast<size_t>(i)], dialogs[static_cast<size_t>(j)]);
        }
    }
}

// Windows tells a marker of a new scale with WM_DPICHANGED: the shape follows the tip's monitor
// and the tip stays on its pixel, wherever the suggested rectangle would put the window.
TEST_F(MarkerScaleTest, DpiChangedMessageRescalesAroundTheTip)
{
    for (int muki : {1, 4, 6}) {
        SCOPED_TRACE(muki);
        CTen& ten = CreateMarker(owner, kVertexB, 300, 280, muki, true);
        RECT small;
        GetWindowRect(ten.hwnd, &small);
        const RECT bounds = Monitors().monitor[0].bounds;
        OverrideMonitorDpi(bounds, 144);
        RECT suggested = {0, 0, 50, 50};
        SendMessageW(ten.hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(144, ten.dpi);
        RECT big;
        GetWindowRect(ten.hwnd, &big);
        EXPECT_EQ(300, WindowTip(ten).x);
        EXPECT_EQ(280, WindowTip(ten).y);
        EXPECT_NEAR(ScaleByDpi(small.right - small.left, 144, 96), big.right - big.left, 2);
        EXPECT_NEAR(ScaleByDpi(small.bottom - small.top, 144, 96), big.bottom - big.top, 2);
        // Back to 100 %: exactly the window it was.
        OverrideMonitorDpi(bounds, 0);
        SendMessageW(ten.hwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
        RECT again;
        GetWindowRect(ten.hwnd, &again);
        EXPECT_TRUE(EqualRect(&small, &again));
        EXPECT_EQ(ten.dpi, DpiAtPoint(300, 280));
        DestroyMarkers();
    }
}

// A centre marker placed by the program takes the scale of the monitor it is put on.
TEST_F(MarkerScaleTest, ACentreMarkerMovedTakesTheScaleOfItsNewPlace)
{
    CTen& ten = CreateMarker(owner, kIncentre, 200, 200, 2, true);
    const int before = ten.dpi;
    const CPrimaryAt scale(before == 192 ? 120 : 192);
    ten.MoveTo(260, 240);
    EXPECT_NE(before, ten.dpi);
    EXPECT_EQ(DpiAtPoint(260, 240), ten.dpi);
    EXPECT_EQ(260, WindowTip(ten).x);
    EXPECT_EQ(240, WindowTip(ten).y);
}

// The Points page's swatches at the dialog's scale: the size grown, the tip pixel at the
// top-left corner, the label's ink inside the disc; at 100 % the picture of 17 x 28 pixels.
TEST(SwatchScale, EverySwatchGrowsWithTheDialogsScale)
{
    ResetView();
    for (int dpi : kDpis) {
        SCOPED_TRACE(dpi);
        CEachPointHost host;
        // The frame moved to a monitor of this scale, as WM_DPICHANGED does it.
        NoteDialogDpi(host.frame);
        RECT frame;
        GetWindowRect(host.frame, &frame);
        FollowDpiChange(host.frame, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
        HWND page = host.OpenPage();
        ASSERT_TRUE(page);
        const SIZE size = SwatchSize(dpi);
        EXPECT_EQ(ScaleByDpi(17, dpi, 96), size.cx);
        EXPECT_EQ(ScaleByDpi(28, dpi, 96), size.cy);
        for (CMyPicture& picture : host.record->pictures) {
            SCOPED_TRACE(picture.controlId);
            picture.Draw(page, RGB(0, 0, 0), RGB(255, 255, 255));
            BITMAP info = {};
            ASSERT_TRUE(GetObjectW(picture.bitmap, sizeof(info), &info));
            EXPECT_EQ(size.cx, info.bmWidth);
            EXPECT_EQ(size.cy, info.bmHeight);
            RECT control;
            GetWindowRect(GetDlgItem(page, picture.controlId), &control);
            EXPECT_EQ(size.cx, control.right - control.left) << "the control shows the whole picture";
            EXPECT_EQ(RGB(0, 0, 0), BitmapPixel(picture.bitmap, 0, 0)) << "the tip";
            EXPECT_NE(RGB(0, 0, 0), BitmapPixel(picture.bitmap, size.cx - 1, 0)) << "beside the tip";
            // Label pixels (white, or grey where smoothed onto the black) only inside the disc:
            // within the bottom part, not at its edges.
            int ink = 0;
            int outside = 0;
            const int discTop = ScaleShapeCoordinate(11, dpi);
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            for (int y = 0; y < info.bmHeight; ++y) {
                for (int x = 0; x < info.bmWidth; ++x) {
                    const COLORREF c = BitmapPixel(picture.bitmap, x, y);
                    if (c != RGB(0, 0, 0) && c != face) {
                        ++ink;
                        outside += (y >= discTop && x > 0 && x < info.bmWidth - 1) ? 0 : 1;
                    }
                }
            }
            EXPECT_GT(ink, 4);
            EXPECT_EQ(0, outside);
        }
        host.ClosePage();
    }
}

// The settings dialog moved to a monitor of another scale while the Points page is open: the
// swatches are drawn again at the new scale, and back.
TEST(SwatchScale, TheOpenPointsPageRedrawsItsSwatchesWhenTheDialogChangesScale)
{
    ResetView();
    HWND owner = CreateSettingsOwner();
    ASSERT_TRUE(owner);
    g_view.optionPage = 1;
    OpenSettings(owner);
    ASSERT_TRUE(g_hSettingsDlg && SettingsPage() && g_optionIndicate);
    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE(dpi);
        RECT r;
        GetWindowRect(g_hSettingsDlg, &r);
        SendMessageW(g_hSettingsDlg, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
        const SIZE size = SwatchSize(dpi);
        for (const CMyPicture& picture : g_optionIndicate->pictures) {
            BITMAP info = {};
            ASSERT_TRUE(GetObjectW(picture.bitmap, sizeof(info), &info));
            EXPECT_EQ(size.cx, info.bmWidth) << picture.controlId;
            EXPECT_EQ(size.cy, info.bmHeight) << picture.controlId;
            RECT control;
            GetWindowRect(GetDlgItem(SettingsPage(), picture.controlId), &control);
            EXPECT_EQ(size.cy, control.bottom - control.top) << picture.controlId;
        }
    }
    DestroySettingsOwner(owner);
    ResetView();
}

// A saved tip near the monitor's edge comes back with room for the body at its scale.
TEST(ScaledBodyArea, KeepsRoomForTheGrownBody)
{
    const RECT area = {0, 0, 1280, 1000};
    for (int muki = 0; muki < 8; ++muki) {
        const RECT plain = BodyArea(area, muki);
        const RECT same = ScaledBodyArea(area, muki, 96);
        EXPECT_TRUE(EqualRect(&plain, &same)) << muki;
    }
    const RECT big = ScaledBodyArea(area, 1, 192);    // the body right of and below the tip
    EXPECT_EQ(0, big.left);
    EXPECT_EQ(0, big.top);
    EXPECT_EQ(1280 - 52, big.right);
    EXPECT_EQ(1000 - 52, big.bottom);
    const RECT up = ScaledBodyArea(area, 5, 144);     // left of and above it
    EXPECT_EQ(39, up.left);
    EXPECT_EQ(39, up.top);
    EXPECT_EQ(1280, up.right);

    CTen ten;
    ten.markerIndex = kVertexA;
    ten.muki = 1;
    ten.dpi = 192;
    CTen partner;
    ten.partnerPoint = &partner;
    ten.pointX = 1279;
    ten.pointY = 999;
    ten.ClampToArea(area);
    EXPECT_EQ(1280 - 52 - 1, ten.pointX);
    EXPECT_EQ(1000 - 52 - 1, ten.pointY);
}
