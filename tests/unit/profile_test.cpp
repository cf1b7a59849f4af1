// The settings file: defaults, reading rules, panel position, and what a save writes.
#include <gtest/gtest.h>
#include "core/result_row.h"
#include <climits>
#include <string>
#include "core/view.h"
#include "profile_test_support.h"
#include "settings/profile.h"
#include "support/win_test.h"

namespace {

// Every test starts and ends with no test ini file and a reset view. This matters because the
// settings under test live in globals (g_view, layeredAlpha, layeredDesig) and in one shared file,
// so without the cleanup at both ends a value from one test could decide the result of the next.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        DeleteTestIni();
        ResetView();
    }
    void TearDown() override
    {
        if (panel_) {
            DestroyWindow(panel_);
        }
        DeleteTestIni();
        ResetView();
    }
    // Makes the panel on first use, so tests that pass a null window never create one. If creation
    // fails the member stays null and the next call tries again. Tests that use panel_ directly
    // must have called this first.
    HWND Panel()
    {
        if (!panel_) {
            panel_ = CreateTestPanel();
        }
        return panel_;
    }
    // Owned by the fixture: null until Panel() is called, destroyed in TearDown.
    HWND panel_ = nullptr;
};

// Reads the restored position, which Windows keeps even while the window is hidden. For a window
// without WS_EX_TOOLWINDOW it is in workspace coordinates, not screen coordinates. If the call
// fails the result is an all-zero rectangle.
RECT NormalRect(HWND hwnd)
{
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement fails unless length is set beforehand.
    placement.length = sizeof(placement);
    GetWindowPlacement(hwnd, &placement);
    return placement.rcNormalPosition;
}

TEST_F(ProfileTest, NoFileGivesTheDefaults)
{
    // The second argument picks the direction: true reads the file into the globals, false saves
    // them. The null window leaves the panel position out of it.
    ProfileSettings(nullptr, true);
    const CView& v = g_view;
    const bool shown[kRowCount] = {true, true, true, true, true, true, false, false, false, true};
    // The two arrays are indexed differently: showCheck by row, showIchi by slot with a row number
    // as its value. The default order is the identity, so slot i holds row i.
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(shown[i], v.general.showCheck[i]) << "row " << i;
        EXPECT_EQ(i, v.general.showIchi[i]) << "slot " << i;
    }
    for (int i = 0; i < 16; ++i) {
        // The default palette is a ramp of greys in steps of 16, from black at 0 to 240 at index
        // 15, so pure white is not in it.
        EXPECT_EQ(RGB(16 * i, 16 * i, 16 * i), v.makeIro[i]) << i;
    }
    EXPECT_EQ(0, v.optionPage);
    EXPECT_FALSE(v.general.temae);
    EXPECT_EQ(2, v.general.decimalLength);
    EXPECT_EQ(0, v.general.angleKind);
    EXPECT_EQ(4, v.general.decimalRadian);
    EXPECT_EQ(2, v.general.decimalOthers);
    EXPECT_EQ(360u, v.general.circ);
    EXPECT_EQ(1, v.general.decimalSquare);
    EXPECT_EQ(1, v.general.decimalGaisetsuen);
    EXPECT_EQ(0u, v.general.modelRadio);
    EXPECT_EQ(100u, v.general.unit);
    EXPECT_EQ(100u, v.scale);
    EXPECT_TRUE(v.outline);
    EXPECT_FALSE(v.circles);
    EXPECT_FALSE(layeredDesig);
    EXPECT_EQ(128, layeredAlpha);

    struct Expected {
        int x, y;
        COLORREF haikei;
        int muki;
        bool show;
    };
    // Listed in TenAt order: the two model points, the three vertices, then the centres, which
    // start hidden at 0,0. Inserting a marker in the middle shifts every later row here.
    const Expected markers[kMarkerCount] = {
        {100, 100, RGB(128, 0, 0), 1, true}, {200, 100, RGB(128, 0, 0), 1, true},
        {100, 150, RGB(255, 0, 0), 1, true}, {235, 150, RGB(255, 0, 0), 1, true},
        {100, 200, RGB(255, 0, 0), 1, true}, {0, 0, RGB(0, 128, 0), 2, false},
        {0, 0, RGB(0, 128, 0), 2, false},    {0, 0, RGB(0, 128, 0), 2, false},
        {0, 0, RGB(0, 128, 0), 2, false},    {0, 0, RGB(0, 128, 0), 2, false},
        {0, 0, RGB(0, 128, 0), 2, false},    {0, 0, RGB(0, 128, 0), 2, false},
    };
    for (int i = 0; i < kMarkerCount; ++i) {
        const CTen& ten = *TenAt(i);
        EXPECT_EQ(i, ten.markerIndex);
        EXPECT_EQ(markers[i].x, ten.pointX) << "marker " << i;
        EXPECT_EQ(markers[i].y, ten.pointY) << "marker " << i;
        EXPECT_EQ(markers[i].haikei, ten.haikei) << "marker " << i;
        EXPECT_EQ(RGB(255, 255, 255), ten.mojiIro) << "marker " << i;
        EXPECT_EQ(markers[i].muki, ten.muki) << "marker " << i;
        EXPECT_EQ(markers[i].show, ten.show) << "marker " << i;
    }
    // Reading creates no file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(TestIniPath().c_str()));
}

// One row of the range table: a single key written to a file, the getter that reads the field it
// should reach, and the value expected there.
struct KeyCase {
    const char* section;
    const char* key;
    const char* value;    // null: the key is missing
    // A function rather than a stored value, because the field has to be read after the load of
    // its own case, not when the table is built.
    long long (*field)();
    long long expected;
};

// These getters widen bool, int and unsigned fields to long long, so that one table can compare
// them all without mixing signed and unsigned values.
long long DecimalLength() { return g_view.general.decimalLength; }
long long DecimalDegree() { return g_view.general.decimalDegree; }
long long DecimalRadian() { return g_view.general.decimalRadian; }
long long DecimalGrad() { return g_view.general.decimalGrad; }
long long DecimalPercent() { return g_view.general.decimalPercent; }
long long DecimalMil() { return g_view.general.decimalMil; }
long long DecimalOthers() { return g_view.general.decimalOthers; }
long long DecimalSquare() { return g_view.general.decimalSquare; }
long long DecimalGaisetsuen() { return g_view.general.decimalGaisetsuen; }
long long AngleKind() { return g_view.general.angleKind; }
long long Circ() { return g_view.general.circ; }
long long Unit() { return g_view.general.unit; }
long long Scale() { return g_view.scale; }
long long Outline() { return g_view.outline; }
long long Circles() { return g_view.circles; }
long long Snap() { return g_view.snap; }
long long ModelRadio() { return g_view.general.modelRadio; }
long long Loupe() { return g_view.loupe; }
long long LoupeZoom() { return g_view.loupeZoom; }
long long OptionPage() { return g_view.optionPage; }
long long Temae() { return g_view.general.temae; }
long long Alpha() { return layeredAlpha; }
long long Desig() { return layeredDesig; }
// The key suffix is a hexadecimal digit, so MakeIroB is entry 11.
long long MakeIroB() { return g_view.makeIro[11]; }
long long ModelAMuki() { return g_view.model[0].muki; }
long long VertexBMuki() { return g_view.vertex[1].muki; }
long long CentroidMuki() { return g_view.centroid.muki; }
long long ExcentreCMuki() { return g_view.excentre[2].muki; }

// Bad values are handled in different ways, and each key has its own. Decimals, AngleKind,
// LoupeZoom and Muki fall back to the default: DecimalLength 6 gives 2. Circ, Unit and Scale are
// clamped, and a negative number lands on the upper limit, as it would when taken as unsigned:
// Circ 0 gives 1, but -5 gives 65535. Alpha out of range gives 191, while a missing Alpha gives
// 128. Loupe and Outline are on for any nonzero number; Circles and Snap are on only for 1. Text
// without a leading number counts as 0, yet " 1x" still reads as 1.
const KeyCase kKeyCases[] = {
    {"Kowrel", "DecimalLength", "-1", DecimalLength, 2},
    {"Kowrel", "DecimalLength", "6", DecimalLength, 2},
    {"Kowrel", "DecimalLength", "5", DecimalLength, 5},
    {"Kowrel", "DecimalDegree", "6", DecimalDegree, 0},
    {"Kowrel", "DecimalDegree", "5", DecimalDegree, 5},
    {"Kowrel", "DecimalRadian", "0", DecimalRadian, 4},
    {"Kowrel", "DecimalRadian", "8", DecimalRadian, 4},
    {"Kowrel", "DecimalRadian", "7", DecimalRadian, 7},
    {"Kowrel", "DecimalRadian", "1", DecimalRadian, 1},
    {"Kowrel", "DecimalGrad", "-1", DecimalGrad, 0},
    {"Kowrel", "DecimalGrad", "3", DecimalGrad, 3},
    {"Kowrel", "DecimalPercent", "6", DecimalPercent, 0},
    {"Kowrel", "DecimalPercent", "4", DecimalPercent, 4},
    {"Kowrel", "DecimalMil", "-1", DecimalMil, 0},
    {"Kowrel", "DecimalMil", "2", DecimalMil, 2},
    {"Kowrel", "DecimalOthers", "-1", DecimalOthers, 2},
    {"Kowrel", "DecimalOthers", "0", DecimalOthers, 0},
    {"Kowrel", "DecimalSquare", "6", DecimalSquare, 1},
    {"Kowrel", "DecimalSquare", "0", DecimalSquare, 0},
    {"Kowrel", "DecimalGaisetsuen", "-1", DecimalGaisetsuen, 1},
    {"Kowrel", "DecimalGaisetsuen", "5", DecimalGaisetsuen, 5},
    // Signed: a huge value is not taken for a small one.
    {"Kowrel", "DecimalLength", "4294967295", DecimalLength, 2},
    {"Kowrel", "AngleKind", "9", AngleKind, 0},
    {"Kowrel", "AngleKind", "-1", AngleKind, 0},
    {"Kowrel", "AngleKind", "7", AngleKind, 7},
    {"Kowrel", "Circ", "0", Circ, 1},
    {"Kowrel", "Circ", "65536", Circ, 65535},
    {"Kowrel", "Circ", "-5", Circ, 65535},
    {"Kowrel", "Circ", "400", Circ, 400},
    {"Kowrel", "Unit", "9", Unit, 10},
    {"Kowrel", "Unit", "-3", Unit, 65535},
    {"Kowrel", "Unit", "65535", Unit, 65535},
    {"Kowrel", "Scale", "0", Scale, 1},
    {"Kowrel", "Scale", "100001", Scale, 100000},
    {"Kowrel", "Scale", "-1", Scale, 100000},
    {"Kowrel", "Scale", "99999", Scale, 99999},
    {"Kowrel", "Loupe", nullptr, Loupe, 1},
    {"Kowrel", "Loupe", "0", Loupe, 0},
    {"Kowrel", "Loupe", "1", Loupe, 1},
    {"Kowrel", "Loupe", "2", Loupe, 1},
    {"Kowrel", "Loupe", "-1", Loupe, 1},
    {"Kowrel", "Loupe", "x", Loupe, 0},
    {"Kowrel", "LoupeZoom", nullptr, LoupeZoom, 8},
    {"Kowrel", "LoupeZoom", "1", LoupeZoom, 8},
    {"Kowrel", "LoupeZoom", "17", LoupeZoom, 8},
    {"Kowrel", "LoupeZoom", "-8", LoupeZoom, 8},
    {"Kowrel", "LoupeZoom", "2", LoupeZoom, 2},
    {"Kowrel", "LoupeZoom", "16", LoupeZoom, 16},
    {"Kowrel", "Outline", nullptr, Outline, 1},
    {"Kowrel", "Outline", "0", Outline, 0},
    {"Kowrel", "Outline", "1", Outline, 1},
    {"Kowrel", "Outline", "2", Outline, 1},
    {"Kowrel", "Outline", "-1", Outline, 1},
    {"Kowrel", "Outline", "x", Outline, 0},
    {"Kowrel", "Circles", nullptr, Circles, 0},
    {"Kowrel", "Circles", "1", Circles, 1},
    {"Kowrel", "Circles", "0", Circles, 0},
    {"Kowrel", "Circles", "2", Circles, 0},
    {"Kowrel", "Circles", "-1", Circles, 0},
    {"Kowrel", "Circles", " 1x", Circles, 1},
    {"Kowrel", "Snap", nullptr, Snap, 0},
    {"Kowrel", "Snap", "1", Snap, 1},
    {"Kowrel", "Snap", "0", Snap, 0},
    {"Kowrel", "Snap", "2", Snap, 0},
    {"Kowrel", "Snap", "-1", Snap, 0},
    {"Kowrel", "ModelRadio", "2", ModelRadio, 0},
    {"Kowrel", "ModelRadio", "-1", ModelRadio, 0},
    {"Kowrel", "ModelRadio", "1", ModelRadio, 1},
    {"Kowrel", "OptionPage", "2", OptionPage, 0},
    {"Kowrel", "OptionPage", "-1", OptionPage, 0},
    {"Kowrel", "OptionPage", "1", OptionPage, 1},
    {"Kowrel", "Temae", "7", Temae, 1},
    {"Kowrel", "MakeIroB", "4294967295", MakeIroB, 0xFFFFFFll},    // a colour is 24 bits
    {"Layered", "Alpha", nullptr, Alpha, 128},
    {"Layered", "Alpha", "256", Alpha, 191},
    {"Layered", "Alpha", "-1", Alpha, 191},
    {"Layered", "Alpha", "0", Alpha, 0},
    {"Layered", "Alpha", "255", Alpha, 255},
    {"Layered", "Desig", "2", Desig, 1},
    {"VertexB", "Muki", "8", VertexBMuki, 1},
    {"G", "Muki", "8", CentroidMuki, 2},
    {"ModelA", "Muki", "-1", ModelAMuki, 1},
    {"ModelA", "Muki", "0", ModelAMuki, 0},
    {"IC", "Muki", "7", ExcentreCMuki, 7},
};

TEST_F(ProfileTest, EachKeyIsBroughtIntoItsRange)
{
    for (const KeyCase& c : kKeyCases) {
        std::string text = std::string("[") + c.section + "]\r\n";
        // For a null value an unrelated key is written instead, so the section exists and only the
        // key under test is missing.
        text += c.value ? std::string(c.key) + "=" + c.value + "\r\n" : "Other=1\r\n";
        // The load resets the view first, so a case cannot pass on a value left by the one before
        // it.
        LoadTestIni(text);
        EXPECT_EQ(c.expected, c.field())
            << "[" << c.section << "] " << c.key << "=" << (c.value ? c.value : "(missing)");
    }
}

// The order is accepted or refused as a whole. A partial repair would still risk a row shown twice
// or not at all, so one bad slot brings back the identity order.
TEST_F(ProfileTest, RowOrderIsKeptOnlyWhenItHoldsEveryRowOnce)
{
    struct OrderCase {
        int ichi[kRowCount];
        bool kept;
    };
    // In the third case slots 3 and 7 both hold row 2 and row 6 is lost. The fourth and fifth hold
    // a number above and below the valid rows, so both ends of the range check are covered.
    const OrderCase cases[] = {
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, true},
        {{1, 0, 3, 2, 5, 4, 7, 6, 9, 8}, true},
        {{9, 8, 7, 2, 5, 4, 3, 2, 1, 0}, false},     // slots 3 and 7 the same
        {{9, 8, 12, 6, 5, 4, 3, 2, 1, 0}, false},    // 12 is no row
        {{-1, 8, 7, 6, 5, 4, 3, 2, 1, 9}, false},
    };
    // These ticks differ from the defaults in several rows, which shows that refusing the order
    // does not throw away the ticks read beside it.
    const bool checks[kRowCount] = {false, true, false, true, true, false, true, true, false, false};
    for (const OrderCase& c : cases) {
        std::string text = "[Kowrel]\r\n";
        for (int i = 0; i < kRowCount; ++i) {
            text += "ShowCheck" + std::to_string(i) + "=" + (checks[i] ? "1" : "0") + "\r\n";
            text += "ShowIchi" + std::to_string(i) + "=" + std::to_string(c.ichi[i]) + "\r\n";
        }
        LoadTestIni(text);
        for (int i = 0; i < kRowCount; ++i) {
            // With a refused order even the valid slots go back: in the third case slot 0 must
            // hold 0, not the 9 from the file.
            EXPECT_EQ(c.kept ? c.ichi[i] : i, g_view.general.showIchi[i]) << "slot " << i;
            EXPECT_EQ(checks[i], g_view.general.showCheck[i]) << "row " << i;
        }
    }
}

// Some markers follow a leader. ModelB takes show, haikei and mojiIro from ModelA, and IB and IC
// take them from IA, whatever their own sections say, but each keeps its own muki. The vertices
// are shown even when the file says Show=0.
TEST_F(ProfileTest, MarkerVisibilityAndSharedAppearance)
{
    LoadTestIni("[ModelA]\r\nHaikei=1\r\nMojiIro=2\r\nShow=0\r\nMuki=3\r\n"
                "[ModelB]\r\nHaikei=3\r\nMojiIro=4\r\nShow=1\r\nMuki=5\r\n"
                "[VertexA]\r\nShow=0\r\n[VertexB]\r\nShow=0\r\n[VertexC]\r\nShow=0\r\n"
                "[I]\r\nShow=1\r\nPointX=40\r\nPointY=50\r\n"
                "[IA]\r\nShow=0\r\nHaikei=10\r\nMojiIro=20\r\nMuki=0\r\n"
                "[IB]\r\nShow=1\r\nHaikei=11\r\nMojiIro=21\r\nMuki=6\r\n"
                "[IC]\r\nShow=1\r\nHaikei=12\r\nMojiIro=22\r\nMuki=7\r\n");
    // A reference, not a copy, so the checks after the save below see the changed globals.
    const CView& v = g_view;
    EXPECT_FALSE(v.model[1].show);
    EXPECT_EQ(1u, v.model[1].haikei);
    EXPECT_EQ(2u, v.model[1].mojiIro);
    EXPECT_EQ(5, v.model[1].muki);
    EXPECT_EQ(3, v.model[0].muki);
    for (const CTen& vertex : v.vertex) {
        EXPECT_TRUE(vertex.show);
    }
    EXPECT_TRUE(v.incentre.show);
    EXPECT_EQ(40, v.incentre.pointX);
    EXPECT_EQ(50, v.incentre.pointY);
    EXPECT_FALSE(v.circumcentre.show);
    EXPECT_FALSE(v.excentre[1].show);
    EXPECT_FALSE(v.excentre[2].show);
    EXPECT_EQ(10u, v.excentre[1].haikei);
    EXPECT_EQ(20u, v.excentre[2].mojiIro);
    EXPECT_EQ(6, v.excentre[1].muki);
    EXPECT_EQ(7, v.excentre[2].muki);

    // A save leaves the followers in step as well.
    g_view.model[1].haikei = 99;
    // Pushes two followers out of step with their leaders on purpose, so that the checks below can
    // tell a real copy from values that were right already.
    g_view.excentre[2].show = true;
    // Saving also changes g_view itself: 99 goes back to the leader's 1, and the third excentre is
    // hidden again like IA.
    ProfileSettings(nullptr, false);
    EXPECT_EQ(1u, v.model[1].haikei);
    EXPECT_FALSE(v.excentre[2].show);
}

TEST_F(ProfileTest, FrameCoordinateKeepsThePanelInsideTheArea)
{
    struct Case {
        int value, area, size, expected;
    };
    // The largest allowed position is area minus size, here 1920 - 130 = 1790, so 1790 stays and
    // 1791 is pulled back by one. In the last case the panel is larger than the area and that
    // limit would be -30; the lower bound of 0 wins, which keeps the top left corner reachable.
    const Case cases[] = {
        {5000, 1920, 130, 1790}, {-20, 1920, 130, 0}, {64, 1920, 130, 64},
        {1790, 1920, 130, 1790}, {1791, 1920, 130, 1790}, {50, 100, 130, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ClampFrameCoordinate(c.value, c.area, c.size))
            << c.value << " in " << c.area << " for " << c.size;
    }
}

TEST_F(ProfileTest, AreaIsTheScreenWhenOnTopAndTheWorkAreaOtherwise)
{
    const RECT work = {0, 0, 1920, 1040};
    struct Case {
        bool temae;
        int cx, cy;
        const RECT* work;
        RECT expected;
    };
    // The first two cases are the plain choice. The others cover a missing measurement: with a
    // screen width of 0 the work area is used even for an on-top panel, and with no work area the
    // screen is used even for a normal one.
    const Case cases[] = {
        {true, 1920, 1080, &work, {0, 0, 1920, 1080}},
        {false, 1920, 1080, &work, {0, 0, 1920, 1040}},
        {true, 0, 1080, &work, {0, 0, 1920, 1040}},
        {false, 1920, 1080, nullptr, {0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        const RECT area = ChooseFrameArea(c.temae, c.cx, c.cy, c.work);
        EXPECT_TRUE(EqualRect(&c.expected, &area))
            << c.temae << " " << c.cx << "x" << c.cy << ": " << area.right << "x" << area.bottom;
    }

    // The second half checks the same choice on the running system. GetFrameArea takes the on-top
    // flag from g_view, so the flag has to be set before each call.
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT workArea;
    // A fatal check, since the rectangle is uninitialised and would hold nothing to compare if the
    // call failed.
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    RECT area;
    g_view.general.temae = true;
    GetFrameArea(&area);
    EXPECT_TRUE(EqualRect(&screen, &area));
    g_view.general.temae = false;
    GetFrameArea(&area);
    EXPECT_TRUE(EqualRect(&workArea, &area));
}

// The expected position depends on the screen of the machine running the test, so far edges are
// worked out at run time and only the near ones are fixed numbers.
TEST_F(ProfileTest, PanelPositionIsReadIntoTheArea)
{
    HWND panel = Panel();
    ASSERT_TRUE(panel);
    RECT window;
    GetWindowRect(panel, &window);
    // Measured before any load, so the same size serves for the far-edge sums and for the check
    // that loading moves the panel without resizing it.
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    struct Case {
        const char* temae;
        const char* frame;
        int x, y;    // INT_MAX: the area's far edge less the panel size
    };
    const int kFar = INT_MAX;
    // The first case has neither key and so gives the default position. Both on-top states are
    // tried with a far value because each is limited by a different area.
    const Case cases[] = {
        {"0", "", 64, 256},
        {"0", "IchiX=5000\r\nIchiY=5000\r\n", kFar, kFar},
        {"1", "IchiX=5000\r\nIchiY=5000\r\n", kFar, kFar},
        {"0", "IchiX=-20\r\nIchiY=-20\r\n", 0, 0},
        {"1", "IchiX=33\r\nIchiY=44\r\n", 33, 44},
    };
    for (const Case& c : cases) {
        // Temae goes into the same file as the position because it selects the area against which
        // the position is clamped.
        LoadTestIni(std::string("[Kowrel]\r\nTemae=") + c.temae + "\r\n[Frame Section]\r\n" + c.frame,
                    panel);
        RECT area;
        GetFrameArea(&area);
        // Counted from the area's own origin, not the screen's: with a work area from 40 to 1920
        // and a panel 130 wide, the answer is 1880 - 130 = 1750.
        const int x = c.x == kFar ? (area.right - area.left) - w : c.x;
        const int y = c.y == kFar ? (area.bottom - area.top) - h : c.y;
        const RECT normal = NormalRect(panel);
        EXPECT_EQ(x, normal.left) << c.frame;
        EXPECT_EQ(y, normal.top) << c.frame;
        EXPECT_EQ(w, normal.right - normal.left);
        EXPECT_EQ(h, normal.bottom - normal.top);
        // Positioning must not show the panel; reading the settings only places it.
        EXPECT_FALSE(IsWindowVisible(panel));
    }
}

// A full file with a value other than the default wherever the key allows one, in the order in
// which a save writes the keys.
std::vector<IniSection> FullIni()
{
    std::vector<IniSection> ini;
    IniSection main{"Kowrel", {}};
    const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        // The values differ from key to key and the largest, 16 * 1000003 = 16000048, is below
        // 16777215, so the 24-bit limit on colours leaves them unchanged.
        main.keys.emplace_back(std::string("MakeIro") + hex[i], std::to_string(1000003u * (i + 1)));
    }
    main.keys.emplace_back("OptionPage", "1");
    // Must hold each row exactly once; otherwise the read would drop the order and the save would
    // write the identity instead. FullFileIsReadIntoEveryField repeats the same list, so change
    // both together.
    const int order[kRowCount] = {3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    for (int i = 0; i < kRowCount; ++i) {
        main.keys.emplace_back("ShowCheck" + std::to_string(i), i % 3 == 0 ? "0" : "1");
        main.keys.emplace_back("ShowIchi" + std::to_string(i), std::to_string(order[i]));
    }
    // The numbers sit inside the accepted ranges, several of them right at a limit, so that a load
    // followed by a save gives the same text back. A value that gets clamped or replaced would
    // break that comparison.
    const std::pair<const char*, const char*> rest[] = {
        {"Temae", "1"},         {"DecimalLength", "5"},   {"AngleKind", "7"},
        {"DecimalDegree", "3"}, {"DecimalRadian", "7"},   {"DecimalGrad", "1"},
        {"DecimalPercent", "2"}, {"DecimalMil", "4"},     {"DecimalOthers", "0"},
        {"Circ", "65535"},      {"DecimalSquare", "5"},   {"DecimalGaisetsuen", "3"},
        {"ModelRadio", "1"},    {"Unit", "65535"},        {"Scale", "100000"},
        {"Loupe", "0"},         {"LoupeZoom", "13"},
        {"Outline", "0"},       {"Circles", "1"},
        {"UnitName", "mm"},
        {"Snap", "1"},
    };
    for (const auto& kv : rest) {
        main.keys.emplace_back(kv.first, kv.second);
    }
    ini.push_back(main);
    ini.push_back({"Frame Section", {{"IchiX", "300"}, {"IchiY", "200"}}});
    ini.push_back({"Layered", {{"Desig", "1"}, {"Alpha", "0"}}});
    // Marker points are not clamped on reading, so -40 and 5000 must survive as they are.
    ini.push_back({"ModelA", {{"PointX", "-40"}, {"PointY", "5000"}, {"Haikei", "16777215"},
                              {"MojiIro", "0"}, {"Muki", "0"}, {"Show", "0"}}});
    // No Show key, because a save does not write one for ModelB. The two colours have to equal
    // those of ModelA, since the follower takes them over and the save writes the copies.
    ini.push_back({"ModelB", {{"PointX", "7"}, {"PointY", "8"}, {"Haikei", "16777215"},
                              {"MojiIro", "0"}, {"Muki", "7"}}});
    const char* vertices[] = {"VertexA", "VertexB", "VertexC"};
    for (int i = 0; i < 3; ++i) {
        // Vertices have no Show key either: they are always shown and a save leaves that key
        // alone.
        ini.push_back({vertices[i], {{"PointX", std::to_string(500 + i)},
                                     {"PointY", std::to_string(600 + i)},
                                     {"Haikei", std::to_string(70000 + i)},
                                     {"MojiIro", std::to_string(80000 + i)},
                                     {"Muki", std::to_string(3 + i)}}});
    }
    const char* centres[] = {"I", "O", "H", "G", "IA"};
    for (int i = 0; i < 5; ++i) {
        // No PointX or PointY here, since a save does not write positions for the centres. Show
        // alternates, which leaves IA, at index 4, visible.
        ini.push_back({centres[i], {{"Haikei", std::to_string(90000 + i)},
                                    {"MojiIro", std::to_string(95000 + i)},
                                    {"Muki", std::to_string(i)},
                                    {"Show", i % 2 == 0 ? "1" : "0"}}});
    }
    // IB and IC repeat the colours of IA (90000 + 4 and 95000 + 4) and differ only in Muki, the
    // one appearance key that they keep for themselves.
    ini.push_back({"IB", {{"Haikei", "90004"}, {"MojiIro", "95004"}, {"Muki", "6"}}});
    ini.push_back({"IC", {{"Haikei", "90004"}, {"MojiIro", "95004"}, {"Muki", "7"}}});
    // The two entries use different sets of keys: the one with Mode 0 has Markers and a Unit, the
    // one with Mode 1 has Pixels and no Unit.
    ini.push_back({"Calibrations", {{"Name1", "x40 objective"}, {"Mode1", "0"}, {"Markers1", "10,20,110,20"},
                                    {"Value1", "50"}, {"Unit1", "um"},
                                    {"Name2", "plan 1:50"}, {"Mode2", "1"}, {"Pixels2", "250"},
                                    {"Value2", "1000"}}});
    IniSection results{"Results", {}};
    for (int i = 0; i < kResultColumnCount; ++i) {
        // Each column gets a width of its own, so two columns written in the wrong order would
        // show up in the comparison.
        results.keys.emplace_back("Width" + std::to_string(i), std::to_string(30 + i));
    }
    ini.push_back(results);
    return ini;
}

TEST_F(ProfileTest, FullFileIsReadIntoEveryField)
{
    // The panel is passed in so that the [Frame Section] keys have a window to act on.
    LoadTestIni(FormatIni(FullIni()), Panel());
    const CView& v = g_view;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(1000003u * (i + 1), v.makeIro[i]) << i;
    }
    EXPECT_EQ(1, v.optionPage);
    const int order[kRowCount] = {3, 1, 4, 0, 5, 9, 2, 6, 8, 7};
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(i % 3 != 0, v.general.showCheck[i]) << i;
        EXPECT_EQ(order[i], v.general.showIchi[i]) << i;
    }
    EXPECT_TRUE(v.general.temae);
    EXPECT_EQ(5, v.general.decimalLength);
    EXPECT_EQ(7, v.general.angleKind);
    EXPECT_EQ(3, v.general.decimalDegree);
    EXPECT_EQ(7, v.general.decimalRadian);
    EXPECT_EQ(1, v.general.decimalGrad);
    EXPECT_EQ(2, v.general.decimalPercent);
    EXPECT_EQ(4, v.general.decimalMil);
    EXPECT_EQ(0, v.general.decimalOthers);
    EXPECT_EQ(65535u, v.general.circ);
    EXPECT_EQ(5, v.general.decimalSquare);
    EXPECT_EQ(3, v.general.decimalGaisetsuen);
    EXPECT_EQ(1u, v.general.modelRadio);
    EXPECT_EQ(65535u, v.general.unit);
    EXPECT_EQ(100000u, v.scale);
    EXPECT_FALSE(v.outline);
    EXPECT_TRUE(v.circles);
    EXPECT_TRUE(layeredDesig);
    EXPECT_EQ(0, layeredAlpha);
    // Holds only on a screen large enough for the panel at 300,200; on a smaller one the position
    // would be clamped.
    EXPECT_EQ(300, NormalRect(panel_).left);
    EXPECT_EQ(200, NormalRect(panel_).top);
    EXPECT_EQ(-40, v.model[0].pointX);
    EXPECT_EQ(5000, v.model[0].pointY);
    EXPECT_EQ(0xFFFFFFu, v.model[0].haikei);
    EXPECT_EQ(0u, v.model[0].mojiIro);
    EXPECT_FALSE(v.model[0].show);
    EXPECT_EQ(7, v.model[1].pointX);
    EXPECT_EQ(7, v.model[1].muki);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(500 + i, v.vertex[i].pointX);
        EXPECT_EQ(600 + i, v.vertex[i].pointY);
        EXPECT_EQ(70000u + i, v.vertex[i].haikei);
        EXPECT_EQ(80000u + i, v.vertex[i].mojiIro);
        EXPECT_EQ(3 + i, v.vertex[i].muki);
    }
    for (int i = 0; i < 5; ++i) {
        // Relies on I, O, H, G and IA being consecutive in TenAt order, the same order as the
        // section names in FullIni.
        const CTen& ten = *TenAt(kIncentre + i);
        EXPECT_EQ(90000u + i, ten.haikei) << i;
        EXPECT_EQ(95000u + i, ten.mojiIro) << i;
        EXPECT_EQ(i, ten.muki) << i;
        EXPECT_EQ(i % 2 == 0, ten.show) << i;
    }
    ExpectUsableState();
}

// A round trip: load the full text, save it, and compare the two. It covers keys that the read
// test does not look at one by one, such as the calibrations and the column widths.
TEST_F(ProfileTest, SaveWritesEveryKeyBackInOrder)
{
    const std::vector<IniSection> full = FullIni();
    LoadTestIni(FormatIni(full), Panel());
    // The file must go before the save. Saving keeps keys it does not write, so anything left from
    // the load would hide a key that the save forgot.
    DeleteTestIni();
    ProfileSettings(panel_, false);
    const std::vector<IniSection> saved = ParseIni(ReadTestIni());
    // Fatal, because the loop below uses the same index for both lists.
    ASSERT_EQ(full.size(), saved.size());
    for (size_t i = 0; i < full.size(); ++i) {
        // Comparing section by section as text covers names, values and key order at once, and a
        // failure prints just the section that differs.
        EXPECT_EQ(FormatIni({full[i]}), FormatIni({saved[i]}));
    }
}

TEST_F(ProfileTest, SaveLeavesKeysItDoesNotWrite)
{
    // These keys are ones the save must not touch, with values it would not write itself, such as
    // Show=5 for VertexB, plus a whole section that the program does not know.
    const std::string kept =
        "[I]\r\nPointX=77\r\nPointY=88\r\n"
        "[IC]\r\nPointX=1\r\nShow=1\r\n"
        "[ModelB]\r\nShow=0\r\n"
        "[VertexA]\r\nShow=0\r\n[VertexB]\r\nShow=5\r\n[VertexC]\r\nShow=0\r\n"
        "[IB]\r\nShow=1\r\n"
        "[Notes]\r\nMine=yes\r\n";
    WriteTestIni(kept);
    // The file is never loaded here, so memory and file disagree on purpose: if the save wrote
    // this key, 1234 would replace the 77 in the file.
    g_view.incentre.pointX = 1234;
    g_view.excentre[1].show = false;
    ProfileSettings(nullptr, false);
    const std::vector<IniSection> saved = ParseIni(ReadTestIni());
    const std::vector<IniSection> before = ParseIni(kept);
    for (const IniSection& section : before) {
        for (const auto& key : section.keys) {
            EXPECT_EQ(key.second, IniValue(saved, section.name, key.first))
                << "[" << section.name << "] " << key.first;
        }
    }
    // What the save does write is there too.
    EXPECT_EQ("<missing>", IniValue(saved, "Frame Section", "IchiX"));    // no panel
    EXPECT_EQ("100", IniValue(saved, "Kowrel", "Scale"));
    EXPECT_EQ("0", IniValue(saved, "Kowrel", "Snap"));
    EXPECT_EQ("0", IniValue(saved, "I", "Show"));
    EXPECT_EQ("<missing>", IniValue(saved, "O", "PointX"));
}

// A null path stands for having no settings file. Reading then still gives complete defaults and
// places the panel, and saving does nothing.
TEST_F(ProfileTest, WithoutASettingsFileNothingIsTouched)
{
    const std::string text = FormatIni(FullIni());
    // A full file is put in the usual place, so falling back to it by mistake would show at once:
    // Scale would be 100000 instead of 100.
    WriteTestIni(text);
    HWND panel = Panel();
    ProfileSettingsAt(panel, true, nullptr);
    EXPECT_EQ(100u, g_view.scale);
    EXPECT_FALSE(g_view.general.showCheck[6]);
    EXPECT_EQ(RGB(16, 16, 16), g_view.makeIro[1]);
    EXPECT_EQ(235, g_view.vertex[1].pointX);
    EXPECT_EQ(128, layeredAlpha);
    EXPECT_EQ(64, NormalRect(panel).left);
    EXPECT_EQ(256, NormalRect(panel).top);
    ExpectUsableState();

    // Changes a setting first, so that a save which did reach the file would alter its text.
    g_view.scale = 4321;
    ProfileSettingsAt(panel, false, nullptr);
    EXPECT_EQ(text, ReadTestIni());
}

} // namespace

namespace {

// A colour is its low 24 bits, whatever a hand-edited file holds above them; the save writes
// that colour back.
TEST_F(ProfileTest, EveryColourIsReadAsItsLow24Bits)
{
    // ModelB, IB and IC are left out because they take their colours from ModelA and IA; the loop
    // over all markers below checks them as well.
    const char* const sections[] = {"ModelA", "VertexA", "VertexB", "VertexC", "I", "O", "H", "G", "IA"};
    std::string text = "[Kowrel]\r\n";
    for (int i = 0; i < 16; ++i) {
        // 0xFFFFFFFF, 0xFEFFFFFE, ...: the high byte and the colour both differ from key to key.
        const unsigned value = 0xFFFFFFFFu - 0x01000001u * static_cast<unsigned>(i);
        text += "MakeIro" + std::string(1, "0123456789ABCDEF"[i]) + "=" + std::to_string(value) + "\r\n";
    }
    for (const char* section : sections) {
        // 4278190335 is 0xFF0000FF. Its low 24 bits are 0x0000FF, and as a COLORREF keeps red in
        // the lowest byte, that is pure red, RGB(255, 0, 0).
        text += std::string("[") + section + "]\r\nHaikei=4278190335\r\nMojiIro=4294967295\r\n";
    }
    LoadTestIni(text);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ((0xFFFFFFFFu - 0x01000001u * static_cast<unsigned>(i)) & 0xFFFFFFu, g_view.makeIro[i]) << i;
    }
    for (int i = 0; i < kMarkerCount; ++i) {
        EXPECT_EQ(RGB(255, 0, 0), TenAt(i)->haikei) << "marker " << i;
        EXPECT_EQ(RGB(255, 255, 255), TenAt(i)->mojiIro) << "marker " << i;
    }
    ProfileSettings(nullptr, false);
    const std::vector<IniSection> saved = ParseIni(ReadTestIni());
    // The save writes the reduced colour, not the number that was in the file: 4278190335 has
    // become 255.
    EXPECT_EQ("255", IniValue(saved, "VertexA", "Haikei"));
    EXPECT_EQ("16777215", IniValue(saved, "VertexA", "MojiIro"));
    EXPECT_EQ("16777215", IniValue(saved, "Kowrel", "MakeIro0"));
}

} // namespace
