// The frozen screen on two monitors: a still per monitor, each its monitor's picture pixel for
// pixel with its own frame; a marker dragged across from one still onto the other, its loupe
// showing the still and its release snapping onto a corner there, and the picture of a triangle
// spanning both taken from the stills.
#include <memory>
#include <vector>
#include "app/freeze_screen.h"
#include "picture/picture_capture.h"
#include "picture/picture_compose.h"
#include "core/loupe_picture.h"
#include "core/still_picture.h"
#include "freeze/still.h"
#include "loupe/loupe.h"
#include "marker/snap_release.h"
#include "screen/monitor_list.h"
#include "support/drag_input.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/picture_check.h"
#include "support/picture_window.h"
#include "support/png_decode.h"
#include "support/screen_check.h"
#include "support/snap_pictures.h"

namespace {

const int kDesktopWidth = 2304;
const int kDesktopHeight = 1024;
// A filled triangle on the second monitor, on white.
const POINT kCorners[3] = {{1500, 200}, {1900, 260}, {1650, 600}};
const RECT kWhite = {1420, 140, 1980, 680};

// Stripes over the whole desktop, the white field and its triangle on the second monitor.
CSnapImage Picture()
{
    CSnapImage image = FlatPicture(kDesktopWidth, kDesktopHeight, Grey(255));
    for (int y = 0; y < kDesktopHeight; ++y) {
        for (int x = 0; x < kDesktopWidth; ++x) {
            if (x < kWhite.left || x >= kWhite.right || y < kWhite.top || y >= kWhite.bottom) {
                image.pixels[static_cast<size_t>(y) * kDesktopWidth + x] =
                    (static_cast<uint32_t>(x * 5 + y) & 0xff) << 16 | (static_cast<uint32_t>(x ^ (y * 3)) & 0xff) << 8 |
                    (static_cast<uint32_t>(y * 7) & 0xff);
            }
        }
    }
    std::vector<CPicturePoint> corners;
    for (const POINT& c : kCorners) {
        corners.push_back({static_cast<double>(c.x), static_cast<double>(c.y)});
    }
    FillConvex(image, corners, Grey(0), false);
    return image;
}

} // namespace

TEST_F(CPanelTest, FrozenOnTwoMonitors)
{
    WriteTestIni("[Kowrel]\r\nSnap=1\r\nLoupe=1\r\nTemae=1\r\n[Frame Section]\r\nIchiX=700\r\nIchiY=700\r\n"
                 "[VertexA]\r\nPointX=300\r\nPointY=300\r\n[VertexB]\r\nPointX=400\r\nPointY=330\r\n"
                 "[VertexC]\r\nPointX=340\r\nPointY=420\r\n[I]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    CPictureWindow pattern(0, 0, Picture());
    ASSERT_TRUE(pattern.hwnd);
    Start();
    SetWindowPos(pattern.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(PumpPanel([&] { return pattern.Shows(1700, 400) && pattern.Shows(100, 900) && pattern.Shows(2000, 700); },
                          5000));
    ASSERT_TRUE(PumpUntilMarkersRest());

    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_TRUE(ScreenFrozen());
    // One still per monitor, each over its monitor and holding its pixels exactly.
    const CMonitorList& monitors = Monitors();
    ASSERT_EQ(2, monitors.count);
    ASSERT_EQ(2, StillCount());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "monitor " << i);
        const RECT& bounds = monitors.monitor[i].bounds;
        const RECT shown = StillBounds(i);
        EXPECT_TRUE(EqualRect(&bounds, &shown));
        RECT placed;
        GetWindowRect(StillWindow(i), &placed);
        EXPECT_TRUE(EqualRect(&bounds, &placed));
        const CPixelBitmap* still = StillPicture(i);
        ASSERT_TRUE(still && still->bits);
        ASSERT_EQ(bounds.right - bounds.left, still->width);
        ASSERT_EQ(bounds.bottom - bounds.top, still->height);
        int wrong = 0;
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            for (int x = bounds.left; x < bounds.right; ++x) {
                const uint32_t got = still->bits[static_cast<size_t>(y - bounds.top) * still->width + (x - bounds.left)];
                wrong += (got & 0xffffff) != pattern.picture.pixels[static_cast<size_t>(y) * kDesktopWidth + x] ? 1 : 0;
            }
        }
        EXPECT_EQ(0, wrong);
        // Its own frame along its own edges, once the screen shows what the still drew.
        const uint32_t frame = PixelFromColour(kStillFrameColour);
        const int middleX = (bounds.left + bounds.right) / 2 + 100;
        const int middleY = (bounds.top + bounds.bottom) / 2 + 100;
        EXPECT_TRUE(PumpPanel([&] {
            return ScreenPixel(bounds.left + 1, middleY) == frame && ScreenPixel(bounds.right - 2, middleY) == frame &&
                   ScreenPixel(middleX, bounds.bottom - 1) == frame;
        })) << "no frame along the edges";
    }

    // Another program covers the triangle on the live desktop.
    COtherProgram other(kWhite.left, kWhite.top, kWhite.right - kWhite.left, kWhite.bottom - kWhite.top, true);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
    EXPECT_TRUE(PumpPanel([&] { return ScreenPixel(1650, 400) == Grey(0) && ScreenPixel(1450, 600) == Grey(255); }, 3000))
        << "the other program's window shows over the still";

    // C dragged from the first monitor into the triangle on the second: the loupe shows the still.
    CTen& c = g_view.vertex[2];
    const POINT body = FreeBodyPoint(c);
    const POINT inside = {1660, 400};
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return c.dragMode == 2; }));
    for (int step = 1; step <= 6; ++step) {
        MoveCursor(body.x + (inside.x - c.dragPoint.x) * step / 6, body.y + (inside.y - c.dragPoint.y) * step / 6);
        PumpPanel([] { return false; }, 20);
    }
    ASSERT_TRUE(PumpPanel([&] { return c.pointX == inside.x && c.pointY == inside.y; })) << c.pointX << ", " << c.pointY;
    wchar_t text[64] = L"";
    EXPECT_TRUE(PumpPanel([&] {
        GetWindowTextW(LoupeWindow(), text, 64);
        return IsWindowVisible(LoupeWindow()) && wcsstr(text, L"1660, 400 #000000") != nullptr;
    })) << std::wstring(text).c_str();
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return c.dragMode == 0 && !SnapPending(); }));

    // Released beside the corners there, B and C land on them; A stays on the first monitor.
    ASSERT_TRUE(DragTipTo(c, {kCorners[2].x + 2, kCorners[2].y + 3}));
    EXPECT_EQ(kCorners[2].x, c.pointX);
    EXPECT_EQ(kCorners[2].y, c.pointY);
    CTen& b = g_view.vertex[1];
    ASSERT_TRUE(DragTipTo(b, {kCorners[1].x + 4, kCorners[1].y - 1}));
    EXPECT_EQ(kCorners[1].x, b.pointX);
    EXPECT_EQ(kCorners[1].y, b.pointY);
    EXPECT_TRUE(ScreenFrozen());

    // The picture of the triangle across both monitors comes from the two stills.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_COPY_PICTURE, 0);
    ASSERT_TRUE(PumpPanel([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }, 5000));
    EXPECT_EQ(0, LastStepOut().windows);
    CDecodedPicture copied;
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &copied));
    CMeasurementPicture layout = {};
    ASSERT_TRUE(TakeMeasurementPicture(g_hPanel, &layout));
    EXPECT_LT(layout.box.left, 1280);
    EXPECT_GT(layout.box.right, 1280);
    ExpectMeasurementPicture(copied, layout, pattern, "across both frozen monitors");
    FreeMeasurementPicture(&layout);

    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_FALSE(ScreenFrozen());
    EXPECT_EQ(0, StillCount());
    EXPECT_TRUE(PumpPanel([] { return ScreenPixel(1650, 400) == Grey(255); })) << "the live desktop shows the cover";
}
