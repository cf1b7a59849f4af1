// kowrel.exe frozen, as a process: killed at any moment of a freeze, it leaves the live desktop
// (its windows go with it); a second start while it is frozen finds its panel at once.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/picture_window.h"
#include "support/snap_pictures.h"
#include "support/win_test.h"

namespace {

const char kIni[] =
    "[Kowrel]\r\nLoupe=0\r\n[Frame Section]\r\nIchiX=900\r\nIchiY=600\r\n"
    "[VertexA]\r\nPointX=900\r\nPointY=100\r\n[VertexB]\r\nPointX=1100\r\nPointY=150\r\n"
    "[VertexC]\r\nPointX=1000\r\nPointY=400\r\n";

COLORREF ScreenColour(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

// Paints the whole picture window in one colour.
void Paint(CPictureWindow& window, uint32_t colour)
{
    for (uint32_t& p : window.picture.pixels) {
        p = colour;
    }
    InvalidateRect(window.hwnd, nullptr, FALSE);
    UpdateWindow(window.hwnd);
}

bool StillShown(DWORD pid)
{
    return !WindowsOf(L"KowrelStill", pid).empty();
}

HWND FrozenPanel(const CProcess& run)
{
    HWND panel = nullptr;
    WaitUntil([&] {
        const std::vector<HWND> panels = Panels(run.pi.dwProcessId);
        wchar_t caption[64] = L"";
        if (!panels.empty()) {
            GetWindowTextW(panels.front(), caption, 64);
        }
        panel = !panels.empty() && std::wstring(caption) != L"Kowrel" ? panels.front() : nullptr;
        return panel != nullptr;
    }, 5000);
    return panel;
}

// Starts the program with the settings above and sends its panel the freeze command; the panel,
// or null.
HWND StartAndFreeze(const std::wstring& exe, CProcess* run)
{
    PutBytes(IniOf(exe), kIni);
    *run = Launch(exe);
    HWND panel = run->started ? WaitPanel(*run) : nullptr;
    if (panel) {
        PostMessageW(panel, WM_COMMAND, IDM_FREEZE, 0);
    }
    return panel;
}

} // namespace

// Killed once the still is up (the screen then still shows the old picture while the window
// beneath has changed), or a moment after the command (while the freeze takes its picture and
// Kowrel's windows may be out of it): the screen shows the live desktop, with the window beneath as
// it is now, and nothing of Kowrel's is left.
TEST(FreezeProcess, AKillWhileFrozenLeavesTheLiveDesktop)
{
    const std::wstring exe = FreshProgram(L"freeze-kill");
    const uint32_t red = Rgb(200, 30, 30);
    const uint32_t blue = Rgb(20, 60, 210);
    CPictureWindow beneath(100, 150, FlatPicture(500, 400, red));
    ASSERT_TRUE(beneath.hwnd);
    const POINT centre = {350, 350};
    const DWORD killAfter[] = {0, 0, 5, 40, 120};
    for (DWORD after : killAfter) {
        SCOPED_TRACE(testing::Message() << "killed " << after << " ms after the command (0: once shown)");
        Paint(beneath, red);
        ASSERT_TRUE(PumpUntil([&] { return ScreenColour(centre.x, centre.y) == RGB(200, 30, 30); }, 3000));
        CProcess run;
        ASSERT_TRUE(StartAndFreeze(exe, &run));
        if (after == 0) {
            ASSERT_TRUE(FrozenPanel(run));
            ASSERT_TRUE(StillShown(run.pi.dwProcessId));
            // The live desktop changes beneath the still; the screen shows the still.
            Paint(beneath, blue);
            PumpPending(300);
            EXPECT_EQ(RGB(200, 30, 30), ScreenColour(centre.x, centre.y)) << "the still does not show";
        } else {
            Sleep(after);
            Paint(beneath, blue);
        }
        ASSERT_TRUE(TerminateProcess(run.pi.hProcess, 9));
        EXPECT_EQ(9u, Finish(run, 5000));
        EXPECT_TRUE(PumpUntil([&] { return ScreenColour(centre.x, centre.y) == RGB(20, 60, 210); }, 5000))
            << "the screen does not show the live desktop";
        EXPECT_TRUE(WindowsOf(L"KowrelStill", 0).empty());
        EXPECT_TRUE(WindowsOf(L"KowrelMarker", 0).empty());
    }
}

// A second start finds the frozen panel ("Kowrel – ..."), brings it to the front and ends at once,
// not after waiting for a panel of the usual caption.
TEST(FreezeProcess, ASecondStartWhileFrozenFindsThePanel)
{
    const std::wstring exe = FreshProgram(L"freeze-second");
    CProcess first;
    HWND panel = StartAndFreeze(exe, &first);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(FrozenPanel(first));

    const DWORD start = GetTickCount();
    CProcess second = Launch(exe);
    ASSERT_TRUE(second.started);
    EXPECT_EQ(0u, Finish(second, 30000));
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_EQ(1u, Panels().size());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first.pi.hProcess, 0));

    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(first));
    EXPECT_TRUE(WindowsOf(L"KowrelStill", 0).empty());
}
