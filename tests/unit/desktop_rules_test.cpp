// The marker rules on a desktop of several monitors: start-up clamp, drag with alignment, the
// centres' far-off test against the whole desktop.
#include <gtest/gtest.h>
#include "core/beside_place.h"
#include "core/marker_record.h"
#include "core/measure.h"
#include "core/monitors.h"
#include "core/view.h"
#include "marker/marker_window.h"
#include "settings/profile.h"
#include "support/view_reset.h"
#include "support/win_test.h"

namespace {

// A 1280 x 1024 primary and a 1024 x 768 monitor to its right, with a gap below the smaller one.
CMonitorList GapDesk()
{
    CMonitorList list = {};
    const RECT primary = {0, 0, 1280, 1024};
    const RECT primaryWork = {0, 0, 1280, 984};
    const RECT second = {1280, 0, 2304, 768};
    AddMonitor(list, primary, primaryWork);
    AddMonitor(list, second, second);
    return list;
}

CMonitorList LeftDesk()
{
    CMonitorList list = {};
    const RECT primary = {0, 0, 1920, 1080};
    const RECT left = {-1280, -200, 0, 824};
    AddMonitor(list, primary, primary);
    AddMonitor(list, left, left);
    return list;
}

} // namespace

// The record's own clamp into the nearest monitor's area is the desktop rule for saved tips.
TEST(DesktopRules, RecordClampMatchesTheMonitorRule)
{
    const CMonitorList desks[] = {GapDesk(), LeftDesk()};
    const POINT saved[] = {{2000, 700}, {1500, 900}, {2290, 760}, {-500, 2000}, {-1500, -500},
                           {5000, 5000}, {-5, 500}, {1279, 1023}};
    for (const CMonitorList& desk : desks) {
        for (const POINT& p : saved) {
            for (int muki = 0; muki < 8; ++muki) {
                for (int onTop = 0; onTop < 2; ++onTop) {
                    ResetView();
                    CTen& b = g_view.vertex[1];
                    b.pointX = p.x;
                    b.pointY = p.y;
                    b.muki = muki;
                    b.ClampToArea(NearestFrameArea(desk, p.x, p.y, onTop != 0));
                    const POINT expected = ClampMarkerTip(desk, p.x, p.y, muki, onTop != 0);
                    EXPECT_EQ(expected.x, b.pointX) << p.x << ", " << p.y << " muki " << muki;
                    EXPECT_EQ(expected.y, b.pointY) << p.x << ", " << p.y << " muki " << muki;
                }
            }
        }
    }
    ResetView();
}

struct CDeskDrag {
    const char* name;
    POINT start;         // VertexA when the drag began
    POINT b;
    POINT c;
    POINT d;             // cursor displacement
    bool alt;
    bool ctrl;
    POINT expected;
};

const CDeskDrag kDeskDrags[] = {
    {"onto the second monitor", {1200, 500}, {100, 100}, {100, 900}, {300, 0}, false, false, {1500, 500}},
    {"into the gap stops at the smaller monitor's edge", {1200, 500}, {100, 100}, {100, 900}, {300, 400},
     false, false, {1500, 767}},
    {"beside the gap stays on the primary", {1200, 500}, {100, 100}, {100, 900}, {70, 500}, false, false,
     {1270, 1000}},
    {"beyond the right edge", {2200, 100}, {100, 100}, {100, 900}, {400, 0}, false, false, {2303, 100}},
    {"alt across monitors", {1000, 300}, {100, 100}, {100, 900}, {1200, 30}, true, false, {2200, 300}},
    {"ctrl onto a sibling on the other monitor", {1000, 300}, {2000, 700}, {100, 900}, {995, 50}, false, true,
     {2000, 350}},
    {"ctrl alt onto a sibling's y on the other monitor", {1000, 300}, {2000, 700}, {100, 900}, {1100, 380},
     true, true, {2000, 700}},
    {"ctrl alignment into the gap is clamped", {1000, 300}, {1500, 100}, {100, 1000}, {500, 600}, false, true,
     {1500, 767}},
};

TEST(DesktopRules, DragAlignsAcrossMonitorsAndClampsToTheNearest)
{
    const CMonitorList desk = GapDesk();
    for (const CDeskDrag& c : kDeskDrags) {
        ResetView();
        CTen& a = g_view.vertex[0];
        a.dragPoint = c.start;
        g_view.vertex[1].pointX = c.b.x;
        g_view.vertex[1].pointY = c.b.y;
        g_view.vertex[2].pointX = c.c.x;
        g_view.vertex[2].pointY = c.c.y;
        const POINT t = DragTarget(a, c.d.x, c.d.y, c.alt, c.ctrl, desk);
        EXPECT_EQ(c.expected.x, t.x) << c.name;
        EXPECT_EQ(c.expected.y, t.y) << c.name;
    }
    ResetView();
}

// The one-screen form is the monitor form on a single monitor.
TEST(DesktopRules, OneScreenDragIsTheOneMonitorDrag)
{
    const RECT screen = {0, 0, 1280, 1024};
    const CMonitorList single = SingleMonitor(1280, 1024, screen);
    ResetView();
    CTen& a = g_view.vertex[0];
    a.dragPoint = {640, 500};
    for (int dx = -900; dx <= 900; dx += 61) {
        for (int dy = -700; dy <= 700; dy += 53) {
            const POINT one = DragTarget(a, dx, dy, false, false, 1280, 1024);
            const POINT many = DragTarget(a, dx, dy, false, false, single);
            EXPECT_EQ(one.x, many.x);
            EXPECT_EQ(one.y, many.y);
        }
    }
    ResetView();
}

TEST(DesktopRules, CentresAreHiddenOnlyFarOffTheWholeDesktop)
{
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    // A right angle at A on the primary: O, the middle of BC, lies on the second monitor.
    PlaceTriangleWithCentres(1000, 300, 2200, 300, 1000, 700);
    FormatMeasurement(VirtualScreen(GapDesk()), texts, spots);
    ASSERT_TRUE(spots[1].shown);
    EXPECT_EQ(1600, spots[1].x);
    EXPECT_EQ(500, spots[1].y);
    FormatMeasurement(1280, 1024, texts, spots);
    EXPECT_FALSE(spots[1].shown);

    // A triangle on a monitor left of the primary: its centres at negative x are shown.
    PlaceTriangleWithCentres(-1200, 100, -1000, 100, -1200, 300);
    FormatMeasurement(VirtualScreen(LeftDesk()), texts, spots);
    ASSERT_TRUE(spots[1].shown);
    EXPECT_EQ(-1100, spots[1].x);
    EXPECT_EQ(200, spots[1].y);
    FormatMeasurement(1920, 1080, texts, spots);
    EXPECT_FALSE(spots[1].shown);
    ResetView();
}

// On one monitor the panel keeps the rule of the primary screen's area: x at most the area's width
// less the panel's, then at least 0; y likewise.
TEST(DesktopRules, OneMonitorPanelIsThePrimaryAreaRule)
{
    const RECT work = {0, 0, 1920, 1040};
    const CMonitorList single = SingleMonitor(1920, 1080, work);
    for (int onTop = 0; onTop < 2; ++onTop) {
        const int areaHeight = onTop ? 1080 : 1040;
        for (int x = -3000; x <= 6000; x += 97) {
            for (int y = -3000; y <= 6000; y += 101) {
                const POINT p = ClampPanelPosition(single, x, y, 130, 300, onTop != 0);
                EXPECT_EQ(ClampFrameCoordinate(x, 1920, 130), p.x) << x;
                EXPECT_EQ(ClampFrameCoordinate(y, areaHeight, 300), p.y) << y;
            }
        }
    }
}

// And the centres' far-off test is that of the primary screen.
TEST(DesktopRules, OneMonitorFarOffTestIsThePrimaryScreens)
{
    const RECT work = {0, 0, 1280, 984};
    const RECT screen = VirtualScreen(SingleMonitor(1280, 1024, work));
    for (int x = -600; x <= 1900; x += 7) {
        for (int y = -600; y <= 1700; y += 11) {
            EXPECT_EQ(IsNearScreen(x, y, 1280, 1024), IsNearDesktop(screen, x, y)) << x << ", " << y;
        }
    }
}

// A dialog beside the panel: right, else left, else below, else above, wholly on the work area.
TEST(PlaceBeside, TakesTheFirstSideWithRoom)
{
    const RECT area = {0, 0, 1280, 1000};
    const SIZE size = {400, 500};
    const struct {
        const char* name;
        RECT panel;
        bool found;
        POINT corner;
    } cases[] = {
        {"right", {64, 256, 200, 500}, true, {208, 256}},
        {"right, slid up to fit", {64, 700, 200, 900}, true, {208, 500}},
        {"left", {1000, 100, 1200, 300}, true, {592, 100}},
        {"below", {0, 0, 1280, 300}, true, {0, 308}},
        {"above", {100, 600, 1280, 1000}, true, {100, 92}},
        {"none: the right side as far as it goes", {0, 0, 1280, 1000}, false, {880, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        POINT corner = {-1, -1};
        EXPECT_EQ(c.found, PlaceBeside(c.panel, size, area, 8, &corner));
        EXPECT_EQ(c.corner.x, corner.x);
        EXPECT_EQ(c.corner.y, corner.y);
    }
    // On a monitor left of the primary, in its own coordinates.
    const RECT left = {-1920, 0, 0, 1080};
    POINT corner = {0, 0};
    EXPECT_TRUE(PlaceBeside(RECT{-1900, 40, -1750, 400}, size, left, 8, &corner));
    EXPECT_EQ(-1742, corner.x);
    EXPECT_EQ(40, corner.y);
}

// Beside the panel and clear of the triangle: the first side beside the panel clear of it, else
// the place nearest to the panel that keeps clear of both, else PlaceBeside's corner.
TEST(PlaceBesideAvoiding, KeepsClearOfTheTriangleAndStaysNearThePanel)
{
    const RECT area = {0, 0, 1280, 1000};
    const SIZE size = {300, 200};
    const RECT panel = {64, 256, 200, 500};
    const struct {
        const char* name;
        std::vector<RECT> avoid;
        bool found;
        POINT corner;
    } cases[] = {
        {"nothing in the way: the right side", {}, true, {208, 256}},
        {"the triangle beside the panel: below the triangle, in line with the panel", {{220, 200, 700, 600}}, true,
         {64, 608}},
        {"nothing below either: right of the triangle, level with the panel",
         {{220, 200, 700, 600}, {0, 480, 1280, 1000}}, true, {708, 256}},
        {"the triangle right of the panel, room below the panel", {{220, 100, 700, 400}}, true, {64, 508}},
        // Every side beside the panel is taken: the nearest place clear of all, past the triangle.
        {"a wide triangle around the panel's sides",
         {{0, 0, 700, 250}, {208, 240, 700, 1000}, {0, 505, 210, 1000}},
         true, {708, 256}},
        {"no room anywhere", {{0, 0, 1280, 250}, {208, 0, 1280, 1000}, {0, 505, 1280, 1000}}, false, {208, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        POINT corner = {-1, -1};
        EXPECT_EQ(c.found, PlaceBesideAvoiding(panel, size, area, 8, c.avoid, &corner));
        EXPECT_EQ(c.corner.x, corner.x);
        EXPECT_EQ(c.corner.y, corner.y);
        if (c.found) {
            const RECT placed = {corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
            RECT overlap;
            EXPECT_FALSE(IntersectRect(&overlap, &placed, &panel));
            for (const RECT& r : c.avoid) {
                EXPECT_FALSE(IntersectRect(&overlap, &placed, &r));
            }
        }
    }
}
