// A marker dragged across two monitors of different scales takes each monitor's shape as its tip
// crosses, with the tip staying on the mouse's pixel. Wine gives every monitor the same scale:
// the second monitor's 150 % is set through the markers' scale table.
#include "support/panel_fixture.h"
#include "core/dpi_scale.h"
#include "marker/monitor_dpi.h"
#include "screen/monitor_list.h"

namespace {

class DualScaleTest : public CPanelTest {
protected:
    void TearDown() override
    {
        OverrideMonitorDpi(second_, 0);
        CPanelTest::TearDown();
    }
    RECT second_ = {1280, 0, 2304, 768};
};

SIZE WindowSize(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    const SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

} // namespace

TEST_F(DualScaleTest, MarkerDraggedOntoAMonitorOfAnotherScaleKeepsItsTipOnTheMousesPixel)
{
    ASSERT_EQ(2, Monitors().count);
    ASSERT_TRUE(EqualRect(&second_, &Monitors().monitor[1].bounds));
    OverrideMonitorDpi(second_, 144);
    WriteTestIni("[VertexB]\r\nPointX=1150\r\nPointY=300\r\nMuki=1\r\n");
    Start();
    CTen& b = g_view.vertex[1];
    ASSERT_EQ(DpiAtPoint(0, 0), b.dpi);
    const int primaryDpi = b.dpi;
    const SIZE small = WindowSize(b.hwnd);
    const POINT body = MarkerBody(b.hwnd);
    const POINT grip = {body.x - b.pointX, body.y - b.pointY};

    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return b.dragMode == 2; }));
    // Across the monitors' edge at x = 1280 in steps, as a hand moves, and back.
    const int steps[] = {60, 120, 129, 130, 131, 200, 300, 200, 131, 130, 129, 20};
    for (int dx : steps) {
        SCOPED_TRACE(dx);
        MoveCursor(body.x + dx, body.y + 10);
        const int tipX = 1150 + dx;
        ASSERT_TRUE(PumpPanel([&] { return b.pointX == tipX && b.pointY == 310; })) << b.pointX;
        const int wanted = tipX >= 1280 ? 144 : primaryDpi;
        EXPECT_EQ(wanted, b.dpi);
        // The window's tip is the tip, which is where the mouse holds the marker.
        const POINT tip = WindowTip(b);
        EXPECT_EQ(tipX, tip.x);
        EXPECT_EQ(310, tip.y);
        POINT cursor;
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x - grip.x, tip.x);
        EXPECT_EQ(cursor.y - grip.y, tip.y);
        const SIZE size = WindowSize(b.hwnd);
        if (wanted == 144) {
            EXPECT_NEAR(ScaleByDpi(small.cx, 144, primaryDpi), size.cx, 2);
            EXPECT_NEAR(ScaleByDpi(small.cy, 144, primaryDpi), size.cy, 2);
        } else {
            EXPECT_EQ(small.cx, size.cx);
            EXPECT_EQ(small.cy, size.cy);
        }
    }
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPanel([&] { return b.dragMode == 0; });
}
