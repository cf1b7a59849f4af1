// The desktop rules over lists of monitors: nearest monitor, marker and panel clamping, far-off test.
#include <gtest/gtest.h>
#include <vector>
#include "core/monitors.h"

namespace {

struct CDesk {
    const char* name;
    std::vector<RECT> bounds;   // the primary first
    std::vector<RECT> work;
};

CMonitorList ListOf(const CDesk& desk)
{
    CMonitorList list = {};
    for (size_t i = 0; i < desk.bounds.size(); ++i) {
        AddMonitor(list, desk.bounds[i], desk.work[i]);
    }
    return list;
}

// A 1280 x 1024 primary with a task bar below and a smaller 1024 x 768 monitor to its right:
// below the smaller one lies a gap that belongs to no monitor.
const CDesk kGap = {"gap", {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}}, {{0, 0, 1280, 984}, {1280, 0, 2304, 768}}};
const CDesk kStacked = {"stacked", {{0, 0, 1920, 1080}, {0, 1080, 1920, 2160}},
                        {{0, 0, 1920, 1040}, {0, 1080, 1920, 2160}}};
// A second monitor left of and above the primary's origin.
const CDesk kNegative = {"negative", {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}},
                         {{0, 0, 1920, 1040}, {-1280, -200, 0, 824}}};
// The gap desk after its second monitor was removed.
const CDesk kRemoved = {"removed", {{0, 0, 1280, 1024}}, {{0, 0, 1280, 984}}};
const CDesk kSmall = {"small", {{0, 0, 1920, 1080}, {1920, 0, 2220, 200}}, {{0, 0, 1920, 1040}, {1920, 0, 2220, 200}}};

struct CPointCase {
    const CDesk* desk;
    POINT at;
    int nearest;
    POINT dragged;       // ClampDragTip
};

const CPointCase kPointCases[] = {
    {&kGap, {100, 100}, 0, {100, 100}},
    {&kGap, {2000, 700}, 1, {2000, 700}},
    {&kGap, {1279, 1023}, 0, {1279, 1023}},
    {&kGap, {1280, 767}, 1, {1280, 767}},
    // In the gap below the smaller monitor: to the nearer edge, never into the gap.
    {&kGap, {1500, 900}, 1, {1500, 767}},
    {&kGap, {1300, 1000}, 0, {1279, 1000}},
    {&kGap, {3000, 100}, 1, {2303, 100}},
    {&kGap, {-50, -50}, 0, {0, 0}},
    {&kGap, {5000, 5000}, 1, {2303, 767}},
    {&kStacked, {500, 1500}, 1, {500, 1500}},
    {&kStacked, {500, 2500}, 1, {500, 2159}},
    {&kStacked, {-10, 1079}, 0, {0, 1079}},
    {&kNegative, {-600, 500}, 1, {-600, 500}},
    {&kNegative, {-600, -300}, 1, {-600, -200}},
    {&kNegative, {-2000, 900}, 1, {-1280, 823}},
    {&kNegative, {100, -50}, 0, {100, 0}},
    {&kNegative, {100, -300}, 1, {-1, -200}},
    {&kRemoved, {2000, 700}, 0, {1279, 700}},
    {&kRemoved, {1500, 1200}, 0, {1279, 1023}},
    // Far beyond every monitor: no overflow on the way.
    {&kGap, {-2147483647 - 1, 2147483647}, 0, {0, 1023}},
};

} // namespace

TEST(Monitors, NearestMonitorAndDragClamp)
{
    for (const CPointCase& c : kPointCases) {
        const CMonitorList list = ListOf(*c.desk);
        SCOPED_TRACE(testing::Message() << c.desk->name << " (" << c.at.x << ", " << c.at.y << ")");
        EXPECT_EQ(c.nearest, NearestMonitor(list, c.at.x, c.at.y));
        const POINT p = ClampDragTip(list, c.at.x, c.at.y);
        EXPECT_EQ(c.dragged.x, p.x);
        EXPECT_EQ(c.dragged.y, p.y);
        EXPECT_TRUE(IsOnDesktop(list, p.x, p.y));
    }
}

TEST(Monitors, OnDesktopExcludesGapsAndEdges)
{
    const CMonitorList list = ListOf(kGap);
    EXPECT_TRUE(IsOnDesktop(list, 2303, 767));
    EXPECT_FALSE(IsOnDesktop(list, 2303, 768));
    EXPECT_FALSE(IsOnDesktop(list, 1500, 900));
    EXPECT_FALSE(IsOnDesktop(list, 2304, 0));
    EXPECT_FALSE(IsOnDesktop(list, -1, 0));
    EXPECT_EQ(1, MonitorAt(list, 1280, 0));
    EXPECT_EQ(-1, MonitorAt(list, 1280, 768));
}

struct CTipCase {
    const CDesk* desk;
    POINT saved;
    int muki;
    bool onTop;
    POINT expected;
};

const CDesk kWide = {"wide", {{0, 0, 1920, 1080}}, {{0, 0, 1920, 1040}}};

const CTipCase kTipCases[] = {
    // One monitor: the work area with the body margins (below and right for muki 1).
    {&kWide, {-500, 2000}, 1, false, {0, 1013}},
    {&kWide, {-500, 2000}, 4, false, {26, 1039}},
    {&kWide, {-500, 2000}, 1, true, {0, 1053}},
    {&kWide, {5000, -5}, 6, false, {1893, 26}},
    // The saved monitor still there: the tip stays.
    {&kGap, {2000, 700}, 1, false, {2000, 700}},
    // Below the smaller monitor, in the gap: onto that monitor, above its lower edge by the body.
    {&kGap, {1500, 900}, 1, false, {1500, 741}},
    {&kGap, {2290, 760}, 1, false, {2277, 741}},
    {&kGap, {1200, 980}, 1, false, {1200, 957}},
    {&kGap, {1200, 980}, 1, true, {1200, 980}},
    // The second monitor removed: back on the primary.
    {&kRemoved, {2000, 700}, 1, false, {1253, 700}},
    {&kRemoved, {2000, 700}, 4, false, {1279, 700}},
    {&kStacked, {300, 2300}, 1, false, {300, 2133}},
    {&kNegative, {-1500, -500}, 4, false, {-1254, -174}},
    {&kNegative, {-5, 500}, 0, false, {-27, 500}},
};

TEST(Monitors, SavedMarkerTipComesBackOntoTheNearestMonitor)
{
    for (const CTipCase& c : kTipCases) {
        const CMonitorList list = ListOf(*c.desk);
        SCOPED_TRACE(testing::Message() << c.desk->name << " (" << c.saved.x << ", " << c.saved.y
                                        << ") muki " << c.muki << (c.onTop ? " on top" : ""));
        const POINT p = ClampMarkerTip(list, c.saved.x, c.saved.y, c.muki, c.onTop);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
    }
}

struct CPanelCase {
    const CDesk* desk;
    POINT saved;
    SIZE panel;
    bool onTop;
    POINT expected;
};

const CPanelCase kPanelCases[] = {
    // One monitor: bounded by the area's size, then by 0.
    {&kWide, {5000, 256}, {130, 300}, false, {1790, 256}},
    {&kWide, {-20, 256}, {130, 300}, false, {0, 256}},
    {&kWide, {64, 5000}, {130, 300}, false, {64, 740}},
    {&kWide, {64, 5000}, {130, 300}, true, {64, 780}},
    // On the second monitor: wholly inside it.
    {&kGap, {2000, 700}, {200, 300}, false, {2000, 468}},
    {&kGap, {2250, 100}, {200, 300}, false, {2104, 100}},
    {&kGap, {1500, 900}, {200, 300}, false, {1500, 468}},
    {&kGap, {1100, 900}, {200, 300}, false, {1080, 684}},
    // Its monitor removed: on the primary.
    {&kRemoved, {2000, 700}, {200, 300}, false, {1080, 684}},
    {&kNegative, {-3000, 300}, {200, 300}, false, {-1280, 300}},
    {&kNegative, {-100, -300}, {200, 300}, false, {-200, -200}},
    {&kStacked, {10, 3000}, {200, 300}, false, {10, 1860}},
    // Larger than the small monitor: its top-left corner.
    {&kSmall, {2000, 50}, {400, 300}, false, {1920, 0}},
    {&kSmall, {-2147483647 - 1, 2147483647}, {130, 300}, false, {0, 740}},
};

TEST(Monitors, PanelStaysWhollyInsideOneMonitor)
{
    for (const CPanelCase& c : kPanelCases) {
        const CMonitorList list = ListOf(*c.desk);
        SCOPED_TRACE(testing::Message() << c.desk->name << " (" << c.saved.x << ", " << c.saved.y << ")");
        const POINT p = ClampPanelPosition(list, c.saved.x, c.saved.y, c.panel.cx, c.panel.cy, c.onTop);
        EXPECT_EQ(c.expected.x, p.x);
        EXPECT_EQ(c.expected.y, p.y);
    }
}

TEST(Monitors, VirtualScreenAndFarOffTest)
{
    const RECT negative = VirtualScreen(ListOf(kNegative));
    EXPECT_EQ(-1280, negative.left);
    EXPECT_EQ(-200, negative.top);
    EXPECT_EQ(1920, negative.right);
    EXPECT_EQ(1080, negative.bottom);
    const RECT gap = VirtualScreen(ListOf(kGap));
    EXPECT_EQ(0, gap.left);
    EXPECT_EQ(0, gap.top);
    EXPECT_EQ(2304, gap.right);
    EXPECT_EQ(1024, gap.bottom);
    EXPECT_TRUE(IsNearDesktop(gap, 2304 + 255, 1024 + 255));
    EXPECT_FALSE(IsNearDesktop(gap, 2304 + 256, 0));
    EXPECT_FALSE(IsNearDesktop(gap, 0, 1024 + 256));
    EXPECT_TRUE(IsNearDesktop(gap, -256, -256));
    EXPECT_FALSE(IsNearDesktop(gap, -257, 0));
    EXPECT_TRUE(IsNearDesktop(negative, -1280 - 256, -200 - 256));
    EXPECT_FALSE(IsNearDesktop(negative, -1280 - 257, 0));
    const CMonitorList none = {};
    EXPECT_EQ(-1, NearestMonitor(none, 0, 0));
    const POINT same = ClampDragTip(none, 7, 9);
    EXPECT_EQ(7, same.x);
    EXPECT_EQ(9, same.y);
}

// On a single monitor the rules are those of the primary screen alone.
TEST(Monitors, OneMonitorKeepsThePrimaryScreenRules)
{
    const RECT work = {0, 0, 1280, 984};
    const CMonitorList list = SingleMonitor(1280, 1024, work);
    ASSERT_EQ(1, list.count);
    const RECT screen = VirtualScreen(list);
    for (int x = -400; x <= 1800; x += 37) {
        for (int y = -400; y <= 1500; y += 41) {
            const POINT d = ClampDragTip(list, x, y);
            EXPECT_EQ(x < 0 ? 0 : (x >= 1280 ? 1279 : x), d.x);
            EXPECT_EQ(y < 0 ? 0 : (y >= 1024 ? 1023 : y), d.y);
            EXPECT_EQ(x >= 0 && y >= 0 && x < 1280 && y < 1024, IsOnDesktop(list, x, y));
            EXPECT_EQ(x >= -256 && y >= -256 && x < 1280 + 256 && y < 1024 + 256, IsNearDesktop(screen, x, y));
            for (int muki = 0; muki < 8; ++muki) {
                const RECT body = BodyArea(work, muki);
                const POINT t = ClampMarkerTip(list, x, y, muki, false);
                EXPECT_EQ(x < body.left ? body.left : (x >= body.right ? body.right - 1 : x), t.x);
                EXPECT_EQ(y < body.top ? body.top : (y >= body.bottom ? body.bottom - 1 : y), t.y);
            }
        }
    }
}
