// Another program's window opened, activated and clicked after Kowrel's: the markers stay in front
// of it on the screen and take the clicks on their pixels.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "app/keep_in_front.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/screen_check.h"

namespace {

class CKeepInFrontTest : public CPanelTest {};

const char kIni[] =
    "[Kowrel]\r\nLoupe=0\r\nOutline=0\r\n"
    "[VertexA]\r\nPointX=500\r\nPointY=400\r\nMuki=0\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[VertexB]\r\nPointX=700\r\nPointY=450\r\nMuki=0\r\nHaikei=5283840\r\nMojiIro=5283840\r\n";

} // namespace

TEST_F(CKeepInFrontTest, AnotherProgramsWindowOpenedAndClickedAfterKowrelLeavesTheMarkersInFront)
{
    WriteTestIni(kIni);
    Start();
    CTen& a = g_view.vertex[0];
    CTen& b = g_view.vertex[1];
    ASSERT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a) && MarkerOnTheScreen(b); }));
    const int raisesBefore = FrontRaises();

    // The other program's window covers both markers, and is clicked where no marker is.
    COtherProgram other(300, 250, 600, 400);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 5000));
    MouseButtonAt(320, 630, MOUSEEVENTF_LEFTDOWN);
    MouseButtonAt(320, 630, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return GetForegroundWindow() == other.Window(); }, 3000));
    EXPECT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a) && MarkerOnTheScreen(b); }))
        << "the markers are hidden behind the other program's window";
    EXPECT_GT(FrontRaises(), raisesBefore);

    // A drag on A's pixels moves A, on the screen too.
    const POINT body = MarkerBody(a.hwnd);
    MoveMouseTo(body.x, body.y);
    ASSERT_TRUE(PumpPanel([&] {
        POINT p;
        return GetCursorPos(&p) && p.x == body.x && p.y == body.y;
    }));
    MouseButtonAt(body.x, body.y, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; })) << "the press did not reach the marker";
    MoveMouseTo(body.x + 40, body.y + 25);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 540 && a.pointY == 425; })) << a.pointX << "," << a.pointY;
    MouseButtonAt(body.x + 40, body.y + 25, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); }));
    EndPanel();
    EXPECT_EQ("540", IniValue("VertexA", "PointX"));
    EXPECT_EQ("425", IniValue("VertexA", "PointY"));
}
