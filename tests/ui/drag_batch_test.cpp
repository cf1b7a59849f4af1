// A quick drag that reaches a busy program in one batch: the press, three moves and the release
// are all queued while the panel's thread is held up by a message another thread sends it. The
// marker must end exactly where the button was released.
#include <windows.h>
#include <gtest/gtest.h>
#include <thread>
#include "support/panel_fixture.h"

namespace {

const UINT kHoldUp = WM_APP + 0x12F;
const DWORD kHeldMs = 50;

LRESULT CALLBACK HoldUpProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kHoldUp) {
        Sleep(kHeldMs);    // the program is busy: nothing else is handled meanwhile
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden window of the test thread that another thread keeps busy.
HWND MakeHoldUpWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HoldUpProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KowrelTestHoldUp";
    RegisterClassW(&wc);
    return CreateWindowExW(0, L"KowrelTestHoldUp", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

INPUT MouseAt(int x, int y, DWORD flags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Absolute coordinates: the pixel whose span holds the value, rounded up into it.
    in.mi.dx = static_cast<LONG>((x * 65536LL + w - 1) / w);
    in.mi.dy = static_cast<LONG>((y * 65536LL + h - 1) / h);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return in;
}

class CDragBatchTest : public CPanelTest {};

} // namespace

TEST_F(CDragBatchTest, AQuickDragThatArrivesWhileThePanelIsBusyEndsAtTheRelease)
{
    WriteTestIni("[Kowrel]\r\nLoupe=0\r\n");
    Start();
    HWND holdUp = MakeHoldUpWindow();
    ASSERT_TRUE(holdUp);
    const struct { int dx, dy; bool loupe; } cases[] = {{130, 70, false}, {-90, 110, false}, {160, -40, true}};
    for (const auto& c : cases) {
        g_view.loupe = c.loupe;
        CTen& a = g_view.vertex[0];
        const POINT tip = {a.pointX, a.pointY};
        const POINT body = MarkerBody(a.hwnd);
        MoveCursor(body.x, body.y);
        ASSERT_TRUE(PumpPanel([&] {
            POINT p;
            return GetCursorPos(&p) && p.x == body.x && p.y == body.y;
        }));
        // The panel's thread is held up first, then the whole drag arrives.
        volatile LONG done = 0;
        std::thread busy([holdUp, &done] {
            SendMessageW(holdUp, kHoldUp, 0, 0);
            InterlockedExchange(&done, 1);
        });
        INPUT drag[5] = {
            MouseAt(body.x, body.y, MOUSEEVENTF_LEFTDOWN),
            MouseAt(body.x + c.dx / 3, body.y + c.dy / 3, 0),
            MouseAt(body.x + 2 * c.dx / 3, body.y + 2 * c.dy / 3, 0),
            MouseAt(body.x + c.dx, body.y + c.dy, 0),
            MouseAt(body.x + c.dx, body.y + c.dy, MOUSEEVENTF_LEFTUP),
        };
        ASSERT_EQ(5u, SendInput(5, drag, sizeof(INPUT)));
        POINT end;
        GetCursorPos(&end);
        // The sent message is handled at the next look at the queue, before the input.
        const bool handled = PumpPanel([&] { return done != 0; });
        busy.join();
        ASSERT_TRUE(handled);
        ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        PumpPanelPending();
        // Wherever the release lies, the tip moved by exactly as much as the mouse did.
        EXPECT_EQ(tip.x + end.x - body.x, a.pointX) << c.dx << "," << c.dy;
        EXPECT_EQ(tip.y + end.y - body.y, a.pointY) << c.dx << "," << c.dy;
        EXPECT_NEAR(c.dx, end.x - body.x, 1);
        EXPECT_NEAR(c.dy, end.y - body.y, 1);
        EXPECT_EQ(a.pointX, WindowTip(a).x);
        EXPECT_EQ(a.pointY, WindowTip(a).y);
    }
    DestroyWindow(holdUp);
    // And the settings file has the place.
    const int x = g_view.vertex[0].pointX;
    const int y = g_view.vertex[0].pointY;
    EndPanel();
    EXPECT_EQ(std::to_string(x), IniValue("VertexA", "PointX"));
    EXPECT_EQ(std::to_string(y), IniValue("VertexA", "PointY"));
}
