// Another program's window opened, activated and clicked after Kowrel's: the markers stay in front
// of it on the screen and take the clicks on their pixels. Another program's context menu opened
// over a marker stays in front of it.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "front/keep_in_front.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/screen_check.h"

namespace {

class CKeepInFrontTest : public CPanelTest {};

// The other program's shown menu window, or null.
HWND MenuOf(const COtherProgram& other)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[16] = L"";
        GetClassNameW(w, name, 16);
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (IsWindowVisible(w) && std::wstring(name) == L"#32768" && process == other.process.dwProcessId) {
            return w;
        }
    }
    return nullptr;
}

// Of the marker's shape inside the box, how many screen pixels show its colour and how many the
// colour given.
void CountShapePixels(const CTen& ten, const RECT& box, COLORREF other, int* inside, int* marker, int* others)
{
    RECT window;
    GetWindowRect(ten.hwnd, &window);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, region);
    HDC screen = GetDC(nullptr);
    *inside = *marker = *others = 0;
    for (int y = window.top; y < window.bottom; ++y) {
        for (int x = window.left; x < window.right; ++x) {
            if (x < box.left || x >= box.right || y < box.top || y >= box.bottom ||
                !PtInRegion(region, x - window.left, y - window.top)) {
                continue;
            }
            const COLORREF c = GetPixel(screen, x, y);
            ++*inside;
            *marker += c == ten.haikei ? 1 : 0;
            *others += c == other ? 1 : 0;
        }
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(region);
}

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
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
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

TEST_F(CKeepInFrontTest, AnotherProgramsContextMenuOpenedOverAMarkerShowsInFrontOfIt)
{
    WriteTestIni(kIni);
    Start();
    CTen& a = g_view.vertex[0];
    ASSERT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); }));
    COtherProgram other(300, 250, 600, 400);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
    MouseButtonAt(320, 630, MOUSEEVENTF_LEFTDOWN);
    MouseButtonAt(320, 630, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return GetForegroundWindow() == other.Window(); }, 3000));
    ASSERT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); })) << "the markers are behind the other window";

    // The other program's context menu, its top left corner just above and left of A's body.
    const POINT body = MarkerBody(a.hwnd);
    PostMessageW(other.Window(), WM_APP + 1, static_cast<WPARAM>(body.x - 12), static_cast<LPARAM>(body.y - 8));
    HWND menu = nullptr;
    ASSERT_TRUE(PumpPanel([&] { return (menu = MenuOf(other)) != nullptr; }, 3000)) << "no menu";
    RECT box;
    GetWindowRect(menu, &box);
    InflateRect(&box, -3, -3);    // the menu's frame aside
    ASSERT_LE(box.left, body.x);
    ASSERT_LE(box.top, body.y);
    // Long enough for Kowrel to have answered it, had it taken the menu for news: its look at the
    // window order comes four times a second, so this is a span of that time, not a settle.
    const int raisesBefore = FrontRaises();
    PumpPanel([] { return false; }, 800);
    EXPECT_EQ(raisesBefore, FrontRaises());
    int inside = 0;
    int marker = 0;
    int face = 0;
    CountShapePixels(a, box, GetSysColor(COLOR_MENU), &inside, &marker, &face);
    ASSERT_GT(inside, 20);
    EXPECT_EQ(0, marker) << "marker A shows over the menu";
    EXPECT_GT(face * 10, inside * 8) << face << " of " << inside << " pixels show the menu";

    // The menu closed: A is in front of the other program's window again.
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpPanel([&] { return MenuOf(other) == nullptr; }, 3000));
    EXPECT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); }));
}
