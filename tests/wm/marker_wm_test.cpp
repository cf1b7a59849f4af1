// Markers on a desktop with a window manager (openbox in the test display, Wine's windows
// managed): every marker stays exactly where Kowrel puts it, with no frame and no task bar entry.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "core/view.h"
#include "core/marker_record.h"
#include "loupe/loupe.h"
#include "res/resource.h"
#include "screen_pixels.h"
#include "support/input.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/screen_check.h"
#include "support/win_test.h"
#include "x_windows.h"

namespace {

// One colour for fill and label, so that every pixel of a marker's shape shows it.
const COLORREF kMarkerColour = RGB(0, 160, 80);

// Markers with their tips on the four screen edges and in two corners.
const char kEdgeIni[] =
    "[Kowrel]\r\nModelRadio=0\r\n"
    "[Frame Section]\r\nIchiX=500\r\nIchiY=380\r\n"
    "[ModelA]\r\nShow=1\r\nPointX=0\r\nPointY=500\r\nMuki=0\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[ModelB]\r\nShow=1\r\nPointX=1279\r\nPointY=300\r\nMuki=4\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[VertexA]\r\nPointX=640\r\nPointY=0\r\nMuki=2\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[VertexB]\r\nPointX=0\r\nPointY=1023\r\nMuki=6\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[VertexC]\r\nShow=1\r\nPointX=1279\r\nPointY=1023\r\nMuki=5\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[I]\r\nShow=1\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[O]\r\nShow=1\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[H]\r\nShow=1\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
    "[G]\r\nShow=1\r\nHaikei=5283840\r\nMojiIro=5283840\r\n";

// Gives the window manager time to act on what it was told (mapping, moves, activation). What is
// checked afterwards must not change at all, so there is no state to wait for: a window manager
// answers the map or move it is told of at once, and markers that it took over showed up as
// moved and managed within this time.
void LetTheWindowManagerAct()
{
    PumpPanel([] { return false; }, 400);
}

// The marker's window is at its tip and has its shape's size; the X server shows it there as a
// window of its own that the window manager leaves alone (no frame, no task bar entry); and the
// screen shows the marker's colour on every pixel of its shape that no other window covers.
testing::AssertionResult ExactlyPlaced(const CTen& ten, const CScreenShot& shot, const std::vector<CXWindow>& x)
{
    if (!ten.hwnd || !IsWindowVisible(ten.hwnd)) {
        return testing::AssertionFailure() << "marker " << ten.markerIndex << " not shown";
    }
    RECT rect;
    GetWindowRect(ten.hwnd, &rect);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, region);
    // The shape leaves the tip pixel open; the window still reaches it.
    RECT box;
    GetRgnBox(region, &box);
    const RECT tip = {ten.tipX, ten.tipY, ten.tipX + 1, ten.tipY + 1};
    UnionRect(&box, &box, &tip);
    testing::AssertionResult result = testing::AssertionSuccess();
    if (rect.left != ten.pointX - ten.tipX || rect.top != ten.pointY - ten.tipY) {
        result = testing::AssertionFailure() << "marker " << ten.markerIndex << " window at " << rect.left << ","
                                             << rect.top << " instead of " << ten.pointX - ten.tipX << ","
                                             << ten.pointY - ten.tipY;
    } else if (rect.right - rect.left != box.right || rect.bottom - rect.top != box.bottom) {
        result = testing::AssertionFailure() << "marker " << ten.markerIndex << " window of "
                                             << rect.right - rect.left << " x " << rect.bottom - rect.top;
    } else if (!ShownAt(x, rect) || !ShownAt(x, rect)->overrideRedirect) {
        result = testing::AssertionFailure() << "marker " << ten.markerIndex << " is not on the X screen at "
                                             << rect.left << "," << rect.top << " as a window of its own"
                                             << (ShownAt(x, rect) ? " (managed)" : "");
    } else {
        const LONG style = GetWindowLongW(ten.hwnd, GWL_STYLE);
        const LONG ex = GetWindowLongW(ten.hwnd, GWL_EXSTYLE);
        if ((style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) != 0 || (ex & WS_EX_APPWINDOW) != 0 ||
            (ex & WS_EX_TOOLWINDOW) == 0) {
            result = testing::AssertionFailure() << "marker " << ten.markerIndex << " styles " << std::hex
                                                 << style << " " << ex;
        }
    }
    if (result) {
        // Windows above the marker cover it where their rectangles lie (a window that lets the
        // mouse through, as the loupe, is not found by WindowFromPoint).
        std::vector<RECT> above;
        for (HWND w = GetWindow(ten.hwnd, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
            RECT r;
            if (IsWindowVisible(w) && GetWindowRect(w, &r)) {
                above.push_back(r);
            }
        }
        const auto covered = [&above](POINT p) {
            for (const RECT& r : above) {
                if (PtInRect(&r, p)) {
                    return true;
                }
            }
            return false;
        };
        int checked = 0;
        int wrong = 0;
        POINT firstWrong = {0, 0};
        COLORREF wrongColour = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                POINT p = {x, y};
                if (!PtInRegion(region, x - rect.left, y - rect.top) || shot.At(x, y) == CLR_INVALID ||
                    WindowFromPoint(p) != ten.hwnd || covered(p)) {
                    continue;
                }
                ++checked;
                if (shot.At(x, y) != kMarkerColour) {
                    if (wrong++ == 0) {
                        firstWrong = p;
                        wrongColour = shot.At(x, y);
                    }
                }
            }
        }
        if (wrong > 0) {
            result = testing::AssertionFailure() << "marker " << ten.markerIndex << ": " << wrong << " of "
                                                 << checked << " pixels of its shape show another colour, first at "
                                                 << firstWrong.x << "," << firstWrong.y << " (colour "
                                                 << std::hex << wrongColour << std::dec << ")";
        }
    }
    DeleteObject(region);
    return result;
}

int Clamp(int v, int last)
{
    return v < 0 ? 0 : (v > last ? last : v);
}

class WindowManagerTest : public CPanelTest {
protected:
    void StartAtTheEdges()
    {
        WriteTestIni(kEdgeIni);
        Start();
        ASSERT_TRUE(FinishBlinking());
        LetTheWindowManagerAct();
    }

    void ExpectAllShownExactlyPlaced(const char* when)
    {
        CScreenShot shot;
        ASSERT_TRUE(shot.Take());
        const std::vector<CXWindow> x = RootChildren();
        ASSERT_FALSE(x.empty());
        int shown = 0;
        for (int i = 0; i < kMarkerCount; ++i) {
            const CTen& ten = *TenAt(i);
            if (ten.hwnd && IsWindowVisible(ten.hwnd)) {
                ++shown;
                EXPECT_TRUE(ExactlyPlaced(ten, shot, x)) << when;
            }
        }
        EXPECT_GE(shown, 5) << when;
        ExpectEveryPopupUnmanaged(x, when);
    }

    // Every other shown window of the program without a caption (a marker, and any popup of the
    // kind) is a window of its own on the X screen, at its place, that the window manager leaves alone.
    static void ExpectEveryPopupUnmanaged(const std::vector<CXWindow>& x, const char* when)
    {
        struct CFound {
            const std::vector<CXWindow>* x;
            const char* when;
            int popups;
        } found = {&x, when, 0};
        EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM p) -> BOOL {
            CFound& f = *reinterpret_cast<CFound*>(p);
            const LONG style = GetWindowLongW(window, GWL_STYLE);
            if (!IsWindowVisible(window) || (style & WS_CAPTION) == WS_CAPTION || (style & WS_POPUP) == 0) {
                return TRUE;
            }
            RECT rect;
            GetWindowRect(window, &rect);
            if (rect.right - rect.left <= 1 && rect.bottom - rect.top <= 1) {
                return TRUE;    // the window system's own helpers
            }
            ++f.popups;
            const CXWindow* shown = ShownAt(*f.x, rect);
            EXPECT_TRUE(shown && shown->overrideRedirect)
                << f.when << ": popup " << window << " at " << rect.left << "," << rect.top;
            return TRUE;
        }, reinterpret_cast<LPARAM>(&found));
        EXPECT_GE(found.popups, 5) << when;
    }

    void Click(const CTen& ten)
    {
        const POINT body = MarkerBody(ten.hwnd);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        PumpPanel([&] { return GetAsyncKeyState(VK_LBUTTON) >= 0 && GetCapture() == nullptr; }, 2000);
        LetTheWindowManagerAct();
    }
};

} // namespace

TEST_F(WindowManagerTest, ThisRunHasAWindowManager)
{
    // The panel has a caption: the window manager takes it into a frame of its own, so no root
    // window of the X screen has the panel's rectangle, as an unmanaged window would.
    Start();
    LetTheWindowManagerAct();
    const std::vector<CXWindow> x = RootChildren();
    ASSERT_FALSE(x.empty());
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    EXPECT_EQ(nullptr, ShownAt(x, panel));
}

TEST_F(WindowManagerTest, MarkersAtEveryScreenEdgeStayWhereTheyArePut)
{
    StartAtTheEdges();
    EXPECT_EQ(0, g_view.model[0].pointX);
    EXPECT_EQ(1279, g_view.model[1].pointX);
    EXPECT_EQ(0, g_view.vertex[0].pointY);
    EXPECT_EQ(1023, g_view.vertex[1].pointY);
    EXPECT_EQ(1023, g_view.vertex[2].pointY);
    ExpectAllShownExactlyPlaced("after start-up");

    // A centre marker with its tip above the screen, its body partly on it.
    g_view.orthocentre.MoveTo(600, -26);
    LetTheWindowManagerAct();
    ExpectAllShownExactlyPlaced("orthocentre at y -26");
}

TEST_F(WindowManagerTest, MarkersStayAfterAClickOnEach)
{
    StartAtTheEdges();
    for (int i = 0; i < kMarkerCount; ++i) {
        const CTen& ten = *TenAt(i);
        if (!ten.hwnd || !IsWindowVisible(ten.hwnd)) {
            continue;
        }
        const POINT body = MarkerBody(ten.hwnd);
        if (body.x < 0 || body.y < 0 || body.x >= 1280 || body.y >= 1024) {
            continue;
        }
        Click(ten);
        const std::string when = "after a click on marker " + std::to_string(i);
        ExpectAllShownExactlyPlaced(when.c_str());
        // The clicked marker has the keys, the panel is the active window, and a key move keeps
        // the marker on its exact place too.
        EXPECT_TRUE(MarkerHasTheKeys(ten.hwnd)) << when;
        if (i <= kVertexC) {
            const int y = ten.pointY;
            PressKey(y < 1023 ? VK_DOWN : VK_UP);
            EXPECT_TRUE(PumpPanel([&] { return ten.pointY != y; })) << when;
            LetTheWindowManagerAct();
            ExpectAllShownExactlyPlaced((when + " and a key move").c_str());
        }
    }
}

TEST_F(WindowManagerTest, MarkersStayAfterADragIntoTheCorners)
{
    StartAtTheEdges();
    struct { int index; int dx; int dy; } drags[] = {
        {kVertexA, -700, -50},     // towards the top-left corner, the cursor beyond the screen
        {kVertexB, 1400, 100},     // along the bottom towards the bottom-right corner
        {kModelB, 50, -400},       // up the right edge towards the top-right corner
        {kModelA, -20, 600},       // down the left edge towards the bottom-left corner
    };
    for (const auto& d : drags) {
        CTen& ten = *TenAt(d.index);
        const POINT body = MarkerBody(ten.hwnd);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        for (int step = 1; step <= 4; ++step) {
            MoveCursor(body.x + d.dx * step / 4, body.y + d.dy * step / 4);
            PumpPanel([&] { return MouseSeenAt(body.x + d.dx * step / 4, body.y + d.dy * step / 4); }, 1000);
        }
        // During the drag the loupe is shown: it too is a popup of the program's own.
        LetTheWindowManagerAct();
        EXPECT_TRUE(LoupeWindow() && IsWindowVisible(LoupeWindow())) << d.index;
        ExpectAllShownExactlyPlaced(("during a drag of marker " + std::to_string(d.index)).c_str());
        POINT end;
        GetCursorPos(&end);
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0; }));
        LetTheWindowManagerAct();
        // The cursor stops at the screen's edge; the tip follows its displacement, kept on the screen.
        EXPECT_EQ(Clamp(ten.dragPoint.x + end.x - body.x, 1279), ten.pointX) << d.index;
        EXPECT_EQ(Clamp(ten.dragPoint.y + end.y - body.y, 1023), ten.pointY) << d.index;
        ExpectAllShownExactlyPlaced(("after a drag of marker " + std::to_string(d.index)).c_str());
    }
}

namespace {

int CALLBACK CountFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return 1;
}

} // namespace

TEST(Desktop, CaptionButtonsFindTheirSymbolFont)
{
    // Caption buttons are drawn with Marlett; without it they read "0 1 r".
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(wanted.lfFaceName, L"Marlett");
    HDC dc = GetDC(nullptr);
    int count = 0;
    EnumFontFamiliesExW(dc, &wanted, CountFace, reinterpret_cast<LPARAM>(&count), 0);
    ReleaseDC(nullptr, dc);
    EXPECT_GT(count, 0);
}

// Another program's window, managed by the window manager, opened and clicked after Kowrel: the
// markers are on the screen in front of it, a click on a marker brings the panel (set to stay on
// top, as the panel is kept in front of other programs only then) to the front with the keys for
// that marker, and a drag moves it.
TEST_F(WindowManagerTest, AfterAnotherProgramIsActivatedAClickOnAMarkerBringsThePanelAndItsKeys)
{
    WriteTestIni("[Kowrel]\r\nLoupe=0\r\nOutline=0\r\nTemae=1\r\n[Frame Section]\r\nIchiX=760\r\nIchiY=250\r\n"
                 "[VertexA]\r\nPointX=500\r\nPointY=400\r\nMuki=0\r\nHaikei=5283840\r\nMojiIro=5283840\r\n"
                 "[VertexB]\r\nPointX=700\r\nPointY=450\r\nMuki=0\r\nHaikei=5283840\r\nMojiIro=5283840\r\n");
    Start();
    CTen& a = g_view.vertex[0];
    ASSERT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); }));
    COtherProgram other(250, 200, 650, 500);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 5000));
    LetTheWindowManagerAct();
    // A click on the other program, where no marker is.
    MoveCursor(300, 650);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return GetForegroundWindow() == other.Window(); }, 3000));
    LetTheWindowManagerAct();
    EXPECT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); })) << "marker A is behind the other program";

    // A click on marker A: the panel is the foreground window and the arrow keys move A.
    Click(a);
    EXPECT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }, 3000))
        << "foreground " << GetForegroundWindow() << ", panel " << g_hPanel;
    // In front on the screen too, where it overlaps the other program's window.
    RECT client;
    GetClientRect(g_hPanel, &client);
    POINT inside = {client.left + 3, client.bottom - 3};
    ClientToScreen(g_hPanel, &inside);
    RECT cover;
    GetWindowRect(other.Window(), &cover);
    ASSERT_TRUE(PtInRect(&cover, inside));
    EXPECT_TRUE(PumpPanel([&] {
        CScreenShot shot;
        return shot.Take() && shot.At(inside.x, inside.y) == GetSysColor(COLOR_3DFACE);
    }, 3000)) << "the panel is behind the other program on the screen";
    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpPanel([&] { return a.pointX == 501; })) << a.pointX;

    // A drag moves it, on the screen and in the settings file.
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + 30, body.y + 20);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == a.dragPoint.x + 30 && a.pointY == a.dragPoint.y + 20; }));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); }));
    const int x = a.pointX;
    const int y = a.pointY;
    EndPanel();
    EXPECT_EQ(std::to_string(x), IniValue("VertexA", "PointX"));
    EXPECT_EQ(std::to_string(y), IniValue("VertexA", "PointY"));
}
