#include "support/snap_driving.h"
#include <string>
#include "marker/snap_release.h"

void CSnapDriving::StartWithMarkers(bool loupe)
{
    WriteTestIni(std::string("[Kowrel]\r\nSnap=1\r\nLoupe=") + (loupe ? "1" : "0") +
                 "\r\n[ModelA]\r\nPointX=100\r\nPointY=100\r\n[ModelB]\r\nPointX=200\r\nPointY=100\r\n"
                 "[VertexA]\r\nPointX=300\r\nPointY=300\r\n[VertexB]\r\nPointX=400\r\nPointY=330\r\n"
                 "[VertexC]\r\nPointX=340\r\nPointY=420\r\n[Frame Section]\r\nIchiX=1020\r\nIchiY=700\r\n");
    Start();
    ASSERT_TRUE(g_view.snap);
    ASSERT_EQ(loupe, g_view.loupe);
    ASSERT_TRUE(g_view.outline);
}

void CSnapDriving::DragAndRelease(CTen& ten, POINT tip)
{
    const POINT body = FreeBodyPoint(ten);
    const int dx = tip.x - ten.pointX;
    const int dy = tip.y - ten.pointY;
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
    for (int step = 1; step <= 4; ++step) {
        MoveCursor(body.x + dx * step / 4, body.y + dy * step / 4);
    }
    const DWORD moved = GetTickCount();
    ASSERT_TRUE(PumpPanel([&] { return ten.pointX == tip.x && ten.pointY == tip.y; }));
    // The quick release the user makes: 80 ms after the last move, whatever came meanwhile.
    PumpPanel([&] { return GetTickCount() - moved >= 80; });
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
}
