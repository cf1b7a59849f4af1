// The real panel and markers on a desktop of two monitors: a 1280 x 1024 primary and a 1024 x 768
// monitor to its right (tools/dual-monitor-tests.sh).
#include "support/panel_fixture.h"

namespace {

// Drags a marker by its body until its tip satisfies done; the button is released in every case.
bool DragBy(CTen& ten, int dx, int dy, const std::function<bool()>& done)
{
    const POINT body = MarkerBody(ten.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    bool ok = PumpPanel([&] { return ten.dragMode == 2; });
    // In steps, as a hand moves it.
    for (int step = 1; ok && step <= 4; ++step) {
        MoveCursor(body.x + dx * step / 4, body.y + dy * step / 4);
        PumpPanel([&] { return MouseSeenAt(body.x + dx * step / 4, body.y + dy * step / 4); }, 1000);
    }
    ok = ok && PumpPanel(done);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPanel([&] { return ten.dragMode == 0; });
    return ok;
}

} // namespace

TEST_F(CPanelTest, VertexDraggedOntoTheSecondMonitorMeasuresTheTrueDistance)
{
    WriteTestIni(
        "[VertexA]\r\nPointX=1200\r\nPointY=300\r\n[VertexB]\r\nPointX=1250\r\nPointY=300\r\nMuki=1\r\n"
        "[VertexC]\r\nPointX=1200\r\nPointY=600\r\n[O]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    Start();
    ASSERT_EQ(L"50.00", Field(0));
    CTen& b = g_view.vertex[1];
    ASSERT_TRUE(DragBy(b, 1000, 100, [&] { return b.pointX == 2250 && b.pointY == 400; }))
        << b.pointX << ", " << b.pointY;

    // AB is the distance in pixels of the whole desktop: hypot(1050, 100).
    ASSERT_TRUE(PumpPanel([] { return Field(0) == L"1054.75"; })) << Field(0).c_str();
    RECT r;
    GetWindowRect(b.hwnd, &r);
    EXPECT_EQ(2250 - b.tipX, r.left);
    EXPECT_EQ(400 - b.tipY, r.top);
    // The centroid and the circumcentre followed onto the second monitor, and are shown there.
    EXPECT_EQ(1550, g_view.centroid.pointX);
    EXPECT_EQ(433, g_view.centroid.pointY);
    EXPECT_TRUE(IsWindowVisible(g_view.centroid.hwnd));
    EXPECT_EQ(1715, g_view.circumcentre.pointX);
    EXPECT_EQ(450, g_view.circumcentre.pointY);
    EXPECT_TRUE(IsWindowVisible(g_view.circumcentre.hwnd));
    GetWindowRect(g_view.centroid.hwnd, &r);
    EXPECT_EQ(1550 - g_view.centroid.tipX, r.left);
}

TEST_F(CPanelTest, MarkerDraggedDownOnTheSmallerMonitorStopsAtItsEdge)
{
    // Body above the tip: the hand stays on the monitor while the tip is pushed past its edge.
    WriteTestIni("[VertexB]\r\nPointX=1800\r\nPointY=600\r\nMuki=6\r\n");
    Start();
    CTen& b = g_view.vertex[1];
    ASSERT_EQ(1800, b.pointX);
    ASSERT_EQ(600, b.pointY);
    const POINT body = MarkerBody(b.hwnd);
    ASSERT_LT(body.y, b.pointY - 10);
    EXPECT_TRUE(DragBy(b, 0, 766 - body.y, [&] { return b.pointY == 767; })) << b.pointY;
    EXPECT_EQ(1800, b.pointX);
    EXPECT_EQ(767, b.pointY);
    // An arrow key does not push it into the gap below the monitor either.
    ClickMarker(b);
    const unsigned long keys = KeyReleasesSeen();
    PressKey(VK_DOWN);
    PumpPanel([&] { return KeyReleasesSeen() > keys; }, 1000);
    PumpPanelPending();
    EXPECT_EQ(767, b.pointY);
    PressKey(VK_UP);
    EXPECT_TRUE(PumpPanel([&] { return b.pointY == 766; }));
}

TEST_F(CPanelTest, SavedPositionsOnTheSecondMonitorAreKept)
{
    WriteTestIni("[VertexC]\r\nPointX=2000\r\nPointY=700\r\nMuki=1\r\n"
                 "[Frame Section]\r\nIchiX=1500\r\nIchiY=100\r\n");
    Start();
    EXPECT_EQ(2000, g_view.vertex[2].pointX);
    EXPECT_EQ(700, g_view.vertex[2].pointY);
    RECT r;
    GetWindowRect(g_view.vertex[2].hwnd, &r);
    EXPECT_EQ(2000 - g_view.vertex[2].tipX, r.left);
    GetWindowRect(g_hPanel, &r);
    EXPECT_EQ(1500, r.left);
    EXPECT_EQ(100, r.top);
    // Saved again as they are, in the same keys.
    EndPanel();
    EXPECT_EQ("2000", IniValue("VertexC", "PointX"));
    EXPECT_EQ("700", IniValue("VertexC", "PointY"));
    EXPECT_EQ("1500", IniValue("Frame Section", "IchiX"));
}

TEST_F(CPanelTest, SavedPositionsInTheGapComeOntoTheNearestMonitor)
{
    WriteTestIni("[VertexC]\r\nPointX=1500\r\nPointY=950\r\nMuki=1\r\n"
                 "[Frame Section]\r\nIchiX=2250\r\nIchiY=900\r\n");
    Start();
    // Below the smaller monitor: onto it, the body above its lower edge.
    EXPECT_EQ(1500, g_view.vertex[2].pointX);
    EXPECT_EQ(768 - 26 - 1, g_view.vertex[2].pointY);
    // The panel wholly on the smaller monitor.
    RECT r;
    GetWindowRect(g_hPanel, &r);
    EXPECT_GE(r.left, 1280);
    EXPECT_LE(r.right, 2304);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, 768);
}

TEST_F(CPanelTest, CtrlAlignsWithAVertexOnTheOtherMonitor)
{
    WriteTestIni("[VertexA]\r\nPointX=1000\r\nPointY=300\r\n[VertexB]\r\nPointX=2000\r\nPointY=700\r\n"
                 "[VertexC]\r\nPointX=100\r\nPointY=900\r\n");
    Start();
    CTen& a = g_view.vertex[0];
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    // Onto the second monitor, near B's x and far from every other x and y.
    MoveCursor(body.x + 995, body.y + 50);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 1995 && a.pointY == 350; })) << a.pointX << ", " << a.pointY;
    // Ctrl: A takes B's x there.
    Key(VK_CONTROL, true);
    EXPECT_TRUE(PumpPanel([&] { return a.pointX == 2000 && a.pointY == 350; })) << a.pointX << ", " << a.pointY;
    RECT r;
    GetWindowRect(a.hwnd, &r);
    EXPECT_EQ(2000 - a.tipX, r.left);
    // B (2000, 700) straight below A: AB is the difference in y alone.
    EXPECT_TRUE(PumpPanel([] { return Field(0) == L"350.00"; })) << Field(0).c_str();
    Key(VK_CONTROL, false);
    EXPECT_TRUE(PumpPanel([&] { return a.pointX == 1995; })) << a.pointX;
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPanel([&] { return a.dragMode == 0; });
}
