// Positions saved on a monitor this desktop does not have, and display changes, on one monitor.
#include <cmath>
#include "support/panel_fixture.h"

TEST_F(CPanelTest, PositionsFromAMissingMonitorComeOntoThePrimary)
{
    WriteTestIni("[VertexC]\r\nPointX=2000\r\nPointY=700\r\nMuki=1\r\n"
                 "[Frame Section]\r\nIchiX=1500\r\nIchiY=100\r\n");
    Start();
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_LT(work.right, 2000);
    // The body extends to the right: the tip keeps 26 pixels from the right edge.
    EXPECT_EQ(work.right - 26 - 1, g_view.vertex[2].pointX);
    EXPECT_EQ(700, g_view.vertex[2].pointY);
    RECT r;
    GetWindowRect(g_view.vertex[2].hwnd, &r);
    EXPECT_EQ(g_view.vertex[2].pointX - g_view.vertex[2].tipX, r.left);
    EXPECT_LE(r.right, work.right + 2);
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    EXPECT_EQ(work.right - (panel.right - panel.left), panel.left);
    EXPECT_EQ(100, panel.top);
}

TEST_F(CPanelTest, DisplayChangeBringsMarkersAndPanelBackAndRecomputes)
{
    Start();
    // As if B and the panel had been on a monitor that was just removed.
    CTen& b = g_view.vertex[1];
    b.pointX = 3000;
    b.pointY = 500;
    b.muki = 1;
    SetWindowPos(b.hwnd, nullptr, 3000 - b.tipX, 500 - b.tipY, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_hPanel, nullptr, -4000, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));

    SendMessageW(g_hPanel, WM_DISPLAYCHANGE, 24, MAKELPARAM(width, GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(work.right - 26 - 1, b.pointX);
    EXPECT_EQ(500, b.pointY);
    RECT r;
    GetWindowRect(b.hwnd, &r);
    EXPECT_EQ(b.pointX - b.tipX, r.left);
    EXPECT_EQ(500 - b.tipY, r.top);
    GetWindowRect(g_hPanel, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(200, r.top);
    // A (100, 150) to the new B: the panel shows the new distance at once.
    wchar_t expected[32];
    swprintf_s(expected, 32, L"%.2f", std::hypot(b.pointX - 100.0, 500 - 150.0));
    EXPECT_EQ(std::wstring(expected), Field(0));

    // A marker and a panel already on the desktop stay where they are, even a marker dragged to
    // the very edge, where its body reaches beyond the screen.
    g_view.vertex[0].pointX = width - 2;
    SetWindowPos(g_view.vertex[0].hwnd, nullptr, width - 2 - g_view.vertex[0].tipX, 150 - g_view.vertex[0].tipY,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_hPanel, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(g_hPanel, WM_DISPLAYCHANGE, 24, MAKELPARAM(width, GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(width - 2, g_view.vertex[0].pointX);
    EXPECT_EQ(150, g_view.vertex[0].pointY);
    GetWindowRect(g_hPanel, &r);
    EXPECT_EQ(40, r.left);
    EXPECT_EQ(60, r.top);
}
