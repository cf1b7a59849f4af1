// The two-monitor desktop as the program reads it: a 1280 x 1024 primary and a 1024 x 768 monitor
// to its right, the smaller one leaving a gap below it.
#include <gtest/gtest.h>
#include "screen/monitor_list.h"

TEST(DualDesktop, TwoMonitorsSideBySide)
{
    const CMonitorList& list = ReadMonitors();
    ASSERT_EQ(2, list.count);
    const RECT& primary = list.monitor[0].bounds;
    EXPECT_EQ(0, primary.left);
    EXPECT_EQ(0, primary.top);
    EXPECT_EQ(1280, primary.right);
    EXPECT_EQ(1024, primary.bottom);
    const RECT& second = list.monitor[1].bounds;
    EXPECT_EQ(1280, second.left);
    EXPECT_EQ(0, second.top);
    EXPECT_EQ(2304, second.right);
    EXPECT_EQ(768, second.bottom);
    const RECT box = VirtualScreen(list);
    EXPECT_EQ(2304, box.right);
    EXPECT_EQ(1024, box.bottom);
    EXPECT_EQ(-1, MonitorAt(list, 1500, 900));
}
