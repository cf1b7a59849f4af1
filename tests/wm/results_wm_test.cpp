// Recording under a window manager (openbox): the results window that the first record opens
// takes neither the activation nor the keys, so that Ctrl+M pressed again records again.
#include <windows.h>
#include <gtest/gtest.h>
#include "results/results_store.h"
#include "results/results_window.h"
#include "support/results_fixture.h"

namespace {

class ResultsWmTest : public CResultsPanelTest {};

void PressCtrlM()
{
    Key(VK_CONTROL, true);
    PressKey('M');
    Key(VK_CONTROL, false);
}

// The window manager acts on a new window a moment after it is mapped: long enough for it to
// have given the window the focus, had it taken it, also once the window accepts the focus again.
void LetTheWindowManagerAct()
{
    PumpPanel([] { return false; }, 2500);
}

} // namespace

TEST_F(ResultsWmTest, CtrlMTwiceOnThePanelAndOnAClickedMarkerGivesTwoRowsEach)
{
    WriteTestIni("[Kowrel]\r\nLoupe=0\r\n[Frame Section]\r\nIchiX=700\r\nIchiY=300\r\n");
    Start();
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    PressCtrlM();
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1 && g_hResults && IsWindowVisible(g_hResults); }));
    LetTheWindowManagerAct();
    EXPECT_EQ(g_hPanel, GetForegroundWindow());
    PressCtrlM();
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 2; })) << g_results.size();

    // The same from a clicked marker, with the window opened by the first record again.
    EndPanel();
    ForgetResults();
    DeleteTestResults();
    ResetView();
    Start();
    ClickMarker(g_view.vertex[1]);
    ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[1].hwnd));
    PressCtrlM();
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 1 && g_hResults && IsWindowVisible(g_hResults); }));
    LetTheWindowManagerAct();
    EXPECT_TRUE(MarkerHasTheKeys(g_view.vertex[1].hwnd));
    PressCtrlM();
    ASSERT_TRUE(PumpPanel([] { return g_results.size() == 2; })) << g_results.size();
    const int x = g_view.vertex[1].pointX;
    PressKey(VK_LEFT);
    EXPECT_TRUE(PumpPanel([&] { return g_view.vertex[1].pointX == x - 1; }));
}
