// The monitor list read from the window system: on this display it matches the system's own view.
#include <gtest/gtest.h>
#include "screen/monitor_list.h"

TEST(MonitorList, MatchesTheSystemsMonitors)
{
    const CMonitorList& list = ReadMonitors();
    ASSERT_GE(list.count, 1);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), list.count);
    // The primary first, at the origin, with the primary screen's size and work area.
    const CMonitor& primary = list.monitor[0];
    EXPECT_EQ(0, primary.bounds.left);
    EXPECT_EQ(0, primary.bounds.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), primary.bounds.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), primary.bounds.bottom);
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.left, primary.work.left);
    EXPECT_EQ(work.top, primary.work.top);
    EXPECT_EQ(work.right, primary.work.right);
    EXPECT_EQ(work.bottom, primary.work.bottom);
    // Together the monitors span the virtual screen.
    const RECT box = VirtualScreen(list);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), box.left);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), box.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), box.right - box.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), box.bottom - box.top);
    // Kept until forgotten: a list changed behind its back stays as it is, and after
    // ForgetMonitors the next use reads the system's monitors again.
    const CMonitorList read = list;
    const RECT tiny = {0, 0, 10, 10};
    g_desktop = SingleMonitor(10, 10, tiny);
    EXPECT_EQ(10, Monitors().monitor[0].bounds.right) << "read again without being forgotten";
    ForgetMonitors();
    const CMonitorList& again = Monitors();
    ASSERT_EQ(read.count, again.count);
    for (int i = 0; i < read.count; ++i) {
        EXPECT_TRUE(EqualRect(&read.monitor[i].bounds, &again.monitor[i].bounds)) << "monitor " << i;
        EXPECT_TRUE(EqualRect(&read.monitor[i].work, &again.monitor[i].work)) << "monitor " << i;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), DesktopRect().right - DesktopRect().left);
}
