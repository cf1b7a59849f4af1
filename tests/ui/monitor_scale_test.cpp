// Every scale path per monitor: the panel's window at its own scale (frame and menu bar of that
// scale, and the size it answers before a change of scale), the monitors' scales read again after a
// change in the system's settings, and tooltips as wide as their scale wants.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "app/layout.h"
#include "app/value_tips.h"
#include "core/dpi_scale.h"
#include "core/marker_record.h"
#include "marker/marker_tips.h"
#include "marker/monitor_dpi.h"
#include "options/dpi_follow.h"
#include "screen/monitor_list.h"
#include "support/panel_fixture.h"

namespace {

typedef BOOL(WINAPI* AdjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The system's own AdjustWindowRectExForDpi (Wine has it too).
RECT AdjustedAtDpi(HWND window, const RECT& client, int dpi)
{
    const AdjustForDpi adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT r = client;
    EXPECT_TRUE(adjust && adjust(&r, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), TRUE,
                                 static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi)));
    return r;
}

SIZE SizeOf(const RECT& r)
{
    const SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

SIZE WindowSize(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return SizeOf(r);
}

// The lowest bottom of the shown value fields, in the panel's client area.
int LowestFieldBottom()
{
    int bottom = 0;
    for (int row = 0; row < kRowCount; ++row) {
        if (Visible(IDC_VALUE_FIRST + row)) {
            const RECT r = ClientRectOfItem(IDC_VALUE_FIRST + row);
            bottom = r.bottom > bottom ? r.bottom : bottom;
        }
    }
    return bottom;
}

// Moves the panel to a scale as Windows does: it asks for the size first, then suggests it.
SIZE MovePanelToScale(int dpi)
{
    SIZE asked = {0, 0};
    SendMessageW(g_hPanel, WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(TRUE, GetWindowLongPtrW(g_hPanel, DWLP_MSGRESULT)) << "WM_GETDPISCALEDSIZE answered";
    RECT window;
    GetWindowRect(g_hPanel, &window);
    RECT suggested = {window.left, window.top, window.left + asked.cx, window.top + asked.cy};
    SendMessageW(g_hPanel, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return asked;
}

int g_systemDpi = 96;
int ReadScale(const RECT&)
{
    return g_systemDpi;
}

// Gives the monitors' scales back to the system however the test ends.
struct CScalesBack {
    ~CScalesBack()
    {
        SetMonitorDpiReaderForTests(nullptr);
        ForgetMonitorDpis();
    }
};

// Rests the mouse on a screen point until the tooltip shows.
bool TipShownAt(HWND tip, POINT p)
{
    MoveCursor(p.x - 3, p.y);
    PumpPanel([&] { return MouseSeenAt(p.x - 3, p.y); }, 1000);
    MoveCursor(p.x, p.y);
    return PumpPanel([tip] { return IsWindowVisible(tip) != FALSE; }, 6000);
}

} // namespace

TEST_F(CPanelTest, ThePanelTakesTheFrameOfItsOwnScaleAndTheSizeItAnswersForIt)
{
    Start();
    RECT client96;
    GetClientRect(g_hPanel, &client96);
    ASSERT_EQ(96, DialogDpi(g_hPanel));
    const SIZE start = WindowSize(g_hPanel);
    for (int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        const SIZE asked = MovePanelToScale(dpi);
        const SIZE now = WindowSize(g_hPanel);
        // No second change of size at the new scale.
        EXPECT_EQ(asked.cx, now.cx);
        EXPECT_EQ(asked.cy, now.cy);
        // The window is the rows' client area (below the last field a row's gap and the bottom
        // space, 4 pixels each at 100 %) with the frame and menu bar of that scale.
        const RECT client = {0, 0, ScaleByDpi(client96.right, dpi, 96),
                             LowestFieldBottom() + 2 * ScaleByDpi(4, dpi, 96)};
        const SIZE adjusted = SizeOf(AdjustedAtDpi(g_hPanel, client, dpi));
        EXPECT_EQ(adjusted.cx, now.cx);
        EXPECT_EQ(adjusted.cy, now.cy);
        // Back at 100 %: the size of the start.
        MovePanelToScale(96);
        EXPECT_EQ(start.cx, WindowSize(g_hPanel).cx);
        EXPECT_EQ(start.cy, WindowSize(g_hPanel).cy);
    }
}

// A scale changed in the system's settings reaches the markers with the broadcast setting change
// (a monitor with no marker on it gets no WM_DPICHANGED), and with a display change.
TEST_F(CPanelTest, ASettingOrDisplayChangeReadsTheMonitorsScalesAgain)
{
    CScalesBack back;
    g_systemDpi = 96;
    SetMonitorDpiReaderForTests(ReadScale);
    ForgetMonitorDpis();
    Start();
    CTen& a = g_view.vertex[0];
    ASSERT_EQ(96, a.dpi);
    const SIZE small = WindowSize(a.hwnd);
    g_systemDpi = 144;
    EXPECT_EQ(96, DpiAtPoint(a.pointX, a.pointY)) << "kept until told";
    SendMessageW(g_hPanel, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L""));
    EXPECT_EQ(144, DpiAtPoint(a.pointX, a.pointY));
    for (int i = kModelA; i <= kVertexC; ++i) {
        EXPECT_EQ(144, TenAt(i)->dpi) << i;
    }
    const SIZE large = WindowSize(a.hwnd);
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    RECT r;
    GetWindowRect(a.hwnd, &r);
    EXPECT_EQ(a.pointX, r.left + a.tipX) << "the tip stays on its pixel";
    EXPECT_EQ(a.pointY, r.top + a.tipY);

    g_systemDpi = 120;
    SendMessageW(g_hPanel, WM_DISPLAYCHANGE, 32, MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(120, a.dpi);
    EXPECT_EQ(120, g_view.vertex[2].dpi);
}

// The tooltips' lines wrap at a width of their scale: a marker's at its monitor's, a value's at
// the panel's.
TEST_F(CPanelTest, TheTooltipsWidthsFollowTheScale)
{
    CScalesBack back;
    g_systemDpi = 144;
    SetMonitorDpiReaderForTests(ReadScale);
    ForgetMonitorDpis();
    Start();
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    CTen& a = g_view.vertex[0];
    ASSERT_EQ(144, a.dpi);
    HWND tips = MarkerTipWindow();
    ASSERT_TRUE(tips);
    ASSERT_TRUE(TipShownAt(tips, MarkerBody(a.hwnd)));
    EXPECT_EQ(TipWidthAt(144), SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
    EXPECT_EQ(720, TipWidthAt(144));
    MoveCursor(0, 0);
    ASSERT_TRUE(PumpPanel([tips] { return IsWindowVisible(tips) == FALSE; }, 4000));

    // Back at 100 %: as wide as ever.
    g_systemDpi = 96;
    SendMessageW(g_hPanel, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L""));
    ASSERT_EQ(96, a.dpi);
    ASSERT_TRUE(TipShownAt(tips, MarkerBody(a.hwnd)));
    EXPECT_EQ(480, SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
    MoveCursor(0, 0);

    // The panel at 200 %: its values' tip twice as wide.
    MovePanelToScale(192);
    HWND valueTip = ValueTipWindow();
    ASSERT_TRUE(valueTip);
    const RECT field = ClientRectOfItem(IDC_VALUE_FIRST);
    POINT p = {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
    ClientToScreen(g_hPanel, &p);
    ASSERT_TRUE(TipShownAt(valueTip, p));
    EXPECT_EQ(960, SendMessageW(valueTip, TTM_GETMAXTIPWIDTH, 0, 0));
    MoveCursor(0, 0);
}
