// "Reset positions" with real input: the markers and the panel go back where a first start without
// a settings file puts them; colours, rows and the other settings stay.
#include <windows.h>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "results/calibration_menu.h"
#include "res/language.h"
#include "support/panel_fixture.h"

namespace {

struct CPlace {
    int x;
    int y;
    int muki;
    RECT window;
};

struct CResetLanguage {
    const char* name;
    LANGID language;
};

class ResetPositionsTest : public CPanelTest, public testing::WithParamInterface<CResetLanguage> {
protected:
    void SetUp() override
    {
        before_ = CurrentLanguage();
        SetLanguage(GetParam().language);
        CPanelTest::SetUp();
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        SetLanguage(before_);
    }

    // Where every user-placed marker and the panel are.
    static std::vector<CPlace> Places()
    {
        std::vector<CPlace> places;
        for (int i = kModelA; i <= kVertexC; ++i) {
            const CTen& ten = *TenAt(i);
            CPlace p = {ten.pointX, ten.pointY, ten.muki, {0, 0, 0, 0}};
            GetWindowRect(ten.hwnd, &p.window);
            places.push_back(p);
        }
        CPlace panel = {0, 0, 0, {0, 0, 0, 0}};
        GetWindowRect(g_hPanel, &panel.window);
        places.push_back(panel);
        return places;
    }

    LANGID before_ = 0;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

} // namespace

TEST_P(ResetPositionsTest, PutsMarkersAndPanelWhereAFirstStartDoesAndKeepsTheRest)
{
    // A first start without a settings file shows where things begin.
    Start();
    const std::vector<CPlace> first = Places();
    const std::wstring firstAB = Field(0);
    EndPanel();
    DeleteTestIni();
    ResetView();

    // Moved and turned markers, a moved panel, own colours and rows.
    WriteTestIni(
        "[Kowrel]\r\nShowCheck6=1\r\nShowCheck2=0\r\n"
        "[Frame Section]\r\nIchiX=520\r\nIchiY=410\r\n"
        "[ModelA]\r\nPointX=400\r\nPointY=600\r\n[ModelB]\r\nPointX=700\r\nPointY=640\r\n"
        "[VertexA]\r\nPointX=300\r\nPointY=300\r\nHaikei=65280\r\nMuki=5\r\n"
        "[VertexB]\r\nPointX=640\r\nPointY=330\r\nMojiIro=255\r\n"
        "[VertexC]\r\nPointX=420\r\nPointY=520\r\nMuki=3\r\n");
    Start();
    CTen& a = g_view.vertex[0];
    ASSERT_EQ(5, a.muki);
    // A real drag of A as well: the reset undoes what the user did in this session too.
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + 60, body.y + 45);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 360 && a.pointY == 345; }));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    const std::wstring movedAB = Field(0);
    ASSERT_NE(firstAB, movedAB);

    // A click on the panel takes the keys back from the dragged marker; then Alt, 表示(&V) /
    // &View and 位置を元に戻す(&O) / Reset p&ositions. A timer inside the menu's own loop ends it
    // should it ever stay open.
    RECT label;
    GetWindowRect(GetDlgItem(g_hPanel, IDC_LABEL_FIRST), &label);
    MoveCursor((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return !MarkerHasTheKeys(a.hwnd) && GetForegroundWindow() == g_hPanel; }));
    SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        EndMenu();
    });
    PressKey(VK_MENU);
    PressKey('V');
    PressKey('O');
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == first[kVertexA].x && a.pointY == first[kVertexA].y; }));
    PumpPanelPending();

    const std::vector<CPlace> reset = Places();
    for (int i = kModelA; i <= kVertexC; ++i) {
        SCOPED_TRACE(i);
        // The reference is the two markers: the second keeps its offset from the first.
        const POINT offset = i == kModelB ? POINT{300, 40} : POINT{0, 0};
        EXPECT_EQ(first[i == kModelB ? kModelA : i].x + offset.x, reset[i].x);
        EXPECT_EQ(first[i == kModelB ? kModelA : i].y + offset.y, reset[i].y);
        EXPECT_EQ(first[i].muki, reset[i].muki);
        if (i != kModelB) {
            EXPECT_TRUE(SameRect(first[i].window, reset[i].window));
        }
    }
    const RECT& panelFirst = first.back().window;
    const RECT& panelNow = reset.back().window;
    EXPECT_EQ(panelFirst.left, panelNow.left);
    EXPECT_EQ(panelFirst.top, panelNow.top);
    // The vertices' first places, measured with the reference kept: 135 px for 300 x 40 px.
    EXPECT_EQ(L"44.61", Field(0)) << "the values follow the markers";

    // Colours and rows as they were.
    EXPECT_EQ(RGB(0, 255, 0), a.haikei);
    EXPECT_EQ(RGB(255, 0, 0), g_view.vertex[1].mojiIro);
    EXPECT_TRUE(Visible(IDC_VALUE_FIRST + 6));
    EXPECT_FALSE(Visible(IDC_VALUE_FIRST + 2));

    // And so they are kept in the settings file, beside the new places.
    EndPanel();
    EXPECT_EQ(std::to_string(first[kVertexA].x), IniValue("VertexA", "PointX"));
    EXPECT_EQ(std::to_string(first[kVertexC].y), IniValue("VertexC", "PointY"));
    EXPECT_EQ(std::to_string(panelFirst.left), IniValue("Frame Section", "IchiX"));
    EXPECT_EQ("65280", IniValue("VertexA", "Haikei"));
    EXPECT_EQ("255", IniValue("VertexB", "MojiIro"));
    EXPECT_EQ("1", IniValue("Kowrel", "ShowCheck6"));
    EXPECT_EQ("0", IniValue("Kowrel", "ShowCheck2"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ResetPositionsTest,
                         testing::Values(CResetLanguage{"Japanese", kLanguageJapanese},
                                         CResetLanguage{"English", kLanguageEnglish}),
                         [](const testing::TestParamInfo<CResetLanguage>& info) { return std::string(info.param.name); });

namespace {

struct CPairReset {
    const char* name;
    const char* ini;
    POINT a;    // where the reference markers are after the reset
    POINT b;
    const wchar_t* ab;    // AB of the vertices' first places
    bool calibrated;      // the saved calibration keeps its check mark
};

const CPairReset kPairResets[] = {
    // 300 x 40 px is 50: the pair comes back from the first place of the first marker.
    {"MarkersKeepTheirOffset",
     "[Kowrel]\r\nModelRadio=0\r\nScale=50\r\n[ModelA]\r\nPointX=400\r\nPointY=600\r\n"
     "[ModelB]\r\nPointX=700\r\nPointY=640\r\n"
     "[Calibrations]\r\nName1=ruler\r\nMode1=0\r\nMarkers1=400,600,700,640\r\nValue1=50\r\n",
     {100, 100}, {400, 140}, L"22.30", true},
    // The second marker to the left of and above the first: the pair moves in as a whole.
    {"APairPointingUpAndLeftMovesInWhole",
     "[Kowrel]\r\nModelRadio=0\r\nScale=50\r\n[ModelA]\r\nPointX=900\r\nPointY=700\r\n"
     "[ModelB]\r\nPointX=600\r\nPointY=660\r\n"
     "[Calibrations]\r\nName1=ruler\r\nMode1=0\r\nMarkers1=900,700,600,660\r\nValue1=50\r\n",
     {0, 0}, {0, 0}, L"22.30", true},
    // As long as the monitor is wide: the pair moves as far left as it goes, and keeps it all.
    {"APairAcrossTheWholeMonitor",
     "[Kowrel]\r\nModelRadio=0\r\nScale=50\r\n[ModelA]\r\nPointX=0\r\nPointY=500\r\n"
     "[ModelB]\r\nPointX=1279\r\nPointY=500\r\n",
     {0, 0}, {0, 0}, nullptr, false},
    // A typed number of pixels: the markers measure nothing and go back where they begin.
    {"TypedPixelsLeaveTheMarkersFree",
     "[Kowrel]\r\nModelRadio=1\r\nUnit=270\r\nScale=50\r\n[ModelA]\r\nPointX=400\r\nPointY=600\r\n"
     "[ModelB]\r\nPointX=700\r\nPointY=640\r\n"
     "[Calibrations]\r\nName1=typed\r\nMode1=1\r\nPixels1=270\r\nValue1=50\r\n",
     {100, 100}, {200, 100}, L"25.00", true},
};

class ResetReferenceTest : public CPanelTest, public testing::WithParamInterface<CPairReset> {};

bool CalibrationChecked()
{
    HMENU menu = CalibrationMenu(g_hPanel);
    RefreshCalibrationMenu(g_hPanel);
    const UINT state = menu ? GetMenuState(menu, IDM_CALIBRATION_FIRST, MF_BYCOMMAND) : static_cast<UINT>(-1);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

} // namespace

// Reset positions never changes what a pixel measures.
TEST_P(ResetReferenceTest, KeepsWhatAPixelMeasures)
{
    const CPairReset& c = GetParam();
    WriteTestIni(std::string(c.ini) + "[VertexA]\r\nPointX=300\r\nPointY=300\r\n");
    Start();
    CTen& a = g_view.model[0];
    CTen& b = g_view.model[1];
    const int dx = b.pointX - a.pointX;
    const int dy = b.pointY - a.pointY;
    EXPECT_EQ(c.calibrated, CalibrationChecked());
    PostMessageW(g_hPanel, WM_COMMAND, IDM_RESET_POSITIONS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].pointX == 100; }));
    PumpPanelPending();
    if (c.a.x || c.a.y) {
        EXPECT_EQ(c.a.x, a.pointX);
        EXPECT_EQ(c.a.y, a.pointY);
        EXPECT_EQ(c.b.x, b.pointX);
        EXPECT_EQ(c.b.y, b.pointY);
    }
    if (g_view.general.modelRadio == 0) {
        EXPECT_EQ(dx, b.pointX - a.pointX);
        EXPECT_EQ(dy, b.pointY - a.pointY);
    }
    // Both markers on the primary monitor, their windows at their tips.
    for (CTen* ten : {&a, &b}) {
        RECT r;
        GetWindowRect(ten->hwnd, &r);
        EXPECT_EQ(ten->pointX, r.left + ten->tipX);
        EXPECT_EQ(ten->pointY, r.top + ten->tipY);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
    }
    if (c.ab) {
        EXPECT_EQ(c.ab, Field(0));
    } else {
        // The first places' AB of 135 pixels, with the reference the pair's length.
        wchar_t ab[32];
        swprintf_s(ab, 32, L"%.2f", 135.0 * 50.0 / std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
        EXPECT_EQ(ab, Field(0));
    }
    EXPECT_EQ(c.calibrated, CalibrationChecked());
}

INSTANTIATE_TEST_SUITE_P(Pairs, ResetReferenceTest, testing::ValuesIn(kPairResets),
                         [](const testing::TestParamInfo<CPairReset>& info) { return std::string(info.param.name); });
