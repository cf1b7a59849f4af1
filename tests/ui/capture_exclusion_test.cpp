// Kowrel's windows are left out of screen captures only while a moment needs it: a drag with the
// loupe and a snap's capture. A recorder stands in for the system's SetWindowDisplayAffinity
// (which Wine refuses), so the program behaves as on Windows 10 version 2004 and later.
#include <windows.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "app/outline_window.h"
#include "loupe/loupe.h"
#include "marker/snap_release.h"
#include "screen/capture_exclusion.h"
#include "screen/own_windows.h"
#include "support/panel_fixture.h"

namespace {

std::map<HWND, DWORD> g_given;    // what the system was told last, per window
int g_calls = 0;

BOOL WINAPI RecordAffinity(HWND window, DWORD affinity)
{
    g_given[window] = affinity;
    ++g_calls;
    return TRUE;
}

// Every window of Kowrel's, shown or not: the panel, the markers, the loupe, the outline.
std::vector<HWND> KowrelWindows()
{
    std::vector<HWND> all = OwnWindows();
    if (OutlineWindow()) {
        all.push_back(OutlineWindow());
    }
    return all;
}

// Whether every window has the affinity, as recorded by Kowrel and as the system was told.
testing::AssertionResult AllAre(DWORD affinity)
{
    for (HWND w : KowrelWindows()) {
        const DWORD told = g_given.count(w) ? g_given[w] : static_cast<DWORD>(kAffinityNone);
        if (RecordedAffinity(w) != affinity || told != affinity) {
            wchar_t cls[64] = L"";
            GetClassNameW(w, cls, 64);
            char name[64];
            WideCharToMultiByte(CP_UTF8, 0, cls, -1, name, sizeof(name), nullptr, nullptr);
            return testing::AssertionFailure() << name << " recorded " << RecordedAffinity(w) << ", told " << told;
        }
    }
    return testing::AssertionSuccess();
}

class CCaptureExclusionTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        g_given.clear();
        g_calls = 0;
        SetAffinitySetterForTests(RecordAffinity);
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        SetAffinitySetterForTests(nullptr);
    }

    // Presses on the marker's body and moves it by (dx, dy); the button stays down.
    void PressAndMove(CTen& ten, int dx, int dy)
    {
        const POINT body = MarkerBody(ten.hwnd);
        const POINT start = {ten.pointX, ten.pointY};
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        MoveCursor(body.x + dx, body.y + dy);
        ASSERT_TRUE(PumpPanel([&] { return ten.pointX == start.x + dx && ten.pointY == start.y + dy; }));
    }
};

} // namespace

TEST_F(CCaptureExclusionTest, OnlyADragWithTheLoupeAndASnapLeaveKowrelOutOfCaptures)
{
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nCircles=1\r\n");
    Start();
    ASSERT_TRUE(CanExcludeFromCapture());
    ASSERT_TRUE(g_view.loupe);
    ASSERT_TRUE(OutlineWindow());
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after start-up";
    EXPECT_FALSE(CaptureExclusionActive());

    // A drag with the loupe: every window, the loupe made during it included, is left out.
    CTen& a = g_view.vertex[0];
    PressAndMove(a, 30, 20);
    ASSERT_TRUE(PumpPanel([] { return LoupeWindow() && IsWindowVisible(LoupeWindow()); }));
    EXPECT_TRUE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "during a drag with the loupe";
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after the drag";
    EXPECT_GT(g_calls, 0);

    // A snapping release: left out until the snap is done, then back.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ASSERT_TRUE(g_view.snap);
    PressAndMove(a, -12, 9);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));
    if (SnapPending()) {
        EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "while a snap reads the screen";
    }
    ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after the snap";

    // The loupe switched off: a drag leaves Kowrel in captures; the settings dialog too.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
    ASSERT_FALSE(g_view.loupe);
    PressAndMove(a, 15, -10);
    EXPECT_FALSE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kAffinityNone)) << "during a drag without the loupe";
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "at the end";
}

TEST_F(CCaptureExclusionTest, MomentsNestAndAWindowMadeDuringOneFollowsIt)
{
    WriteTestIni("[Kowrel]\r\nOutline=0\r\n");
    Start();
    BeginCaptureExclusion();
    BeginCaptureExclusion();
    EXPECT_TRUE(AllAre(kExcludeFromCapture));
    // The outline's window is made now, during the moment.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_OUTLINE, 0);
    ASSERT_TRUE(PumpPanel([] { return OutlineWindow() != nullptr; }));
    EXPECT_EQ(static_cast<DWORD>(kExcludeFromCapture), RecordedAffinity(OutlineWindow()));
    EndCaptureExclusion();
    EXPECT_TRUE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "one moment still open";
    EndCaptureExclusion();
    EXPECT_FALSE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kAffinityNone));
    // One End too many changes nothing.
    EndCaptureExclusion();
    BeginCaptureExclusion();
    EXPECT_TRUE(AllAre(kExcludeFromCapture));
    EndCaptureExclusion();
    EXPECT_TRUE(AllAre(kAffinityNone));
}
