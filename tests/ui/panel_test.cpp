// The running program inside the test process: start-up, the panel's values following the
// markers, blinking, the reference field, row layouts and every way out.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/layout.h"
#include "core/view.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/win_test.h"


TEST_F(CPanelTest, StartsWithoutSettingsOnTheDefaultTriangle)
{
    Start();
    EXPECT_EQ(L"135.00", Field(0));
    EXPECT_EQ(L"50.00", Field(1));
    EXPECT_EQ(L"143.96", Field(2));
    EXPECT_EQ(L"90", Field(3));
    EXPECT_EQ(L"20", Field(4));
    EXPECT_EQ(L"70", Field(5));
    EXPECT_EQ(L"3375.0", Field(6));
    EXPECT_EQ(L"20.5", Field(7));
    EXPECT_EQ(L"72.0", Field(8));
    EXPECT_EQ(L"100", ItemText(g_hPanel, IDC_REFERENCE));

    // Rows S, r and R are hidden; the others are packed from the top.
    for (int row = 0; row < kRowCount; ++row) {
        const bool shown = row < 6 || row == 9;
        EXPECT_EQ(shown, Visible(IDC_VALUE_FIRST + row)) << row;
        EXPECT_EQ(shown, Visible(IDC_LABEL_FIRST + row)) << row;
    }
    EXPECT_EQ(8, ClientRectOfItem(IDC_VALUE_FIRST).top);
    EXPECT_EQ(ClientRectOfItem(IDC_VALUE_FIRST + 5).bottom + 4, ClientRectOfItem(IDC_REFERENCE).top);

    // The five user-placed markers are shown and blink; the centre markers stay hidden.
    for (int i = 0; i < kMarkerCount; ++i) {
        const CTen& ten = *TenAt(i);
        ASSERT_TRUE(ten.hwnd) << i;
        EXPECT_EQ(i <= kVertexC, IsWindowVisible(ten.hwnd) != FALSE) << i;
        EXPECT_EQ(i <= kVertexC ? 4 : 0, ten.blinkCount) << i;
    }
    RECT r;
    GetWindowRect(g_view.vertex[0].hwnd, &r);
    EXPECT_EQ(100 - g_view.vertex[0].tipX, r.left);
    EXPECT_EQ(150 - g_view.vertex[0].tipY, r.top);
}

TEST_F(CPanelTest, MarkersBlinkTwiceAndTheTimerStopsByItself)
{
    Start();
    std::vector<int> seen = {g_view.vertex[0].blinkCount};
    ASSERT_TRUE(PumpPanel([&] {
        const int count = g_view.vertex[0].blinkCount;
        if (count != seen.back()) {
            seen.push_back(count);
        }
        return count == 0;
    }, 4000));
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), seen);
    for (int i = 0; i < kMarkerCount; ++i) {
        EXPECT_EQ(0, TenAt(i)->blinkCount) << i;
    }
    // The tick that ended the last blink also stopped the timer.
    EXPECT_FALSE(KillTimer(g_hPanel, ID_TIMER_BLINK));
}

TEST_F(CPanelTest, StartsFromAPreparedSettingsFile)
{
    WriteTestIni(
        "[Kowrel]\r\nModelRadio=1\r\nUnit=50\r\nScale=10\r\nDecimalLength=1\r\nAngleKind=1\r\n"
        "ShowCheck6=1\r\nShowCheck7=1\r\nShowCheck8=1\r\n"
        "[Frame Section]\r\nIchiX=300\r\nIchiY=200\r\n"
        "[VertexA]\r\nPointX=100\r\nPointY=100\r\n[VertexB]\r\nPointX=200\r\nPointY=100\r\n"
        "[VertexC]\r\nPointX=100\r\nPointY=200\r\n"
        "[I]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    Start();
    EXPECT_EQ(L"20.0", Field(0));      // 100 pixels, 50 pixels measure 10
    EXPECT_EQ(L"28.3", Field(2));
    EXPECT_EQ(L"90°0′", Field(3));
    EXPECT_EQ(L"45°0′", Field(4));
    EXPECT_EQ(L"200.0", Field(6));     // 5000 square pixels
    EXPECT_EQ(L"10", ItemText(g_hPanel, IDC_REFERENCE));
    EXPECT_TRUE(Visible(IDC_VALUE_FIRST + 7));

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ASSERT_TRUE(GetWindowPlacement(g_hPanel, &wp));
    EXPECT_EQ(300, wp.rcNormalPosition.left);
    EXPECT_EQ(200, wp.rcNormalPosition.top);

    // With the typed reference length the reference markers stay hidden; I and G are placed.
    EXPECT_FALSE(IsWindowVisible(g_view.model[0].hwnd));
    EXPECT_FALSE(IsWindowVisible(g_view.model[1].hwnd));
    EXPECT_TRUE(IsWindowVisible(g_view.incentre.hwnd));
    EXPECT_EQ(129, g_view.incentre.pointX);
    EXPECT_TRUE(IsWindowVisible(g_view.centroid.hwnd));
    EXPECT_EQ(133, g_view.centroid.pointY);
    EXPECT_FALSE(IsWindowVisible(g_view.circumcentre.hwnd));
}

TEST_F(CPanelTest, BadPositionsAreBroughtWhereTheUserCanReachThem)
{
    WriteTestIni(
        "[ModelA]\r\nPointX=300\r\nPointY=300\r\n[ModelB]\r\nPointX=305\r\nPointY=300\r\n"
        "[VertexA]\r\nPointX=-500\r\nPointY=2000\r\nMuki=1\r\n"
        "[VertexB]\r\nPointX=99999\r\nPointY=-99999\r\nMuki=42\r\n"
        "[VertexC]\r\nPointX=400\r\nPointY=400\r\n[Frame Section]\r\nIchiX=-7000\r\nIchiY=90000\r\n");
    Start();
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(96, g_view.model[0].pointX);
    EXPECT_EQ(196, g_view.model[1].pointX);
    EXPECT_EQ(0, g_view.vertex[0].pointX);
    EXPECT_EQ(work.bottom - 26 - 1, g_view.vertex[0].pointY);
    EXPECT_EQ(1, g_view.vertex[1].muki);
    // Every tip is inside the area, and so is the body, but for the pixel or two by which the
    // shape is larger than the margin kept for it.
    for (int i = kModelA; i <= kVertexC; ++i) {
        const CTen& ten = *TenAt(i);
        POINT tip = {ten.pointX, ten.pointY};
        EXPECT_TRUE(PtInRect(&work, tip)) << i;
        RECT r;
        GetWindowRect(ten.hwnd, &r);
        EXPECT_GE(r.left, work.left - 2) << i;
        EXPECT_GE(r.top, work.top - 2) << i;
        EXPECT_LE(r.right, work.right + 2) << i;
        EXPECT_LE(r.bottom, work.bottom + 2) << i;
    }
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    EXPECT_EQ(0, panel.left);
    EXPECT_GE(panel.top, work.top);
    EXPECT_LE(panel.bottom, work.bottom);
}

TEST_F(CPanelTest, CentreMarkersAppearOnlyWhereTheRecomputePlacedThem)
{
    // Collinear vertices: no centre can be placed, although all are switched on.
    WriteTestIni(
        "[VertexA]\r\nPointX=100\r\nPointY=100\r\n[VertexB]\r\nPointX=200\r\nPointY=100\r\n"
        "[VertexC]\r\nPointX=300\r\nPointY=100\r\n"
        "[I]\r\nShow=1\r\n[O]\r\nShow=1\r\n[H]\r\nShow=1\r\n[G]\r\nShow=1\r\n[IA]\r\nShow=1\r\n");
    Start();
    EXPECT_EQ(L"-", Field(7));
    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        EXPECT_FALSE(IsWindowVisible(TenAt(i)->hwnd)) << i;
        EXPECT_EQ(0, TenAt(i)->blinkCount) << i;
    }
    // Neither does the blink command show them.
    PostMessageW(g_hPanel, WM_COMMAND, IDM_BLINK, 0);
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].blinkCount == 4; }));
    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        EXPECT_FALSE(IsWindowVisible(TenAt(i)->hwnd)) << i;
    }

    // Once C leaves the line the centres are placed and shown; the excentre IB of this flat
    // triangle lies some 10000 pixels below the screen and stays hidden.
    g_view.vertex[2].pointY = 104;
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(g_view.incentre.hwnd));
    EXPECT_TRUE(IsWindowVisible(g_view.centroid.hwnd));
    EXPECT_EQ(200, g_view.centroid.pointX);
    EXPECT_TRUE(IsWindowVisible(g_view.excentre[0].hwnd));
    EXPECT_FALSE(IsWindowVisible(g_view.excentre[1].hwnd));
    EXPECT_FALSE(g_view.excentre[1].placed);
    PostMessageW(g_hPanel, WM_COMMAND, IDM_BLINK, 0);
    ASSERT_TRUE(PumpPanel([] { return g_view.incentre.blinkCount == 4; }));
    EXPECT_FALSE(IsWindowVisible(g_view.excentre[1].hwnd));
    EXPECT_EQ(0, g_view.excentre[1].blinkCount);
    EXPECT_EQ(4, g_view.excentre[0].blinkCount);
}

TEST_F(CPanelTest, DraggingVertexAMovesItAndThePanelFollows)
{
    Start();
    CTen& a = g_view.vertex[0];
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + 20, body.y + 10);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 120 && a.pointY == 160; }));
    MoveCursor(body.x + 35, body.y - 50);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 135 && a.pointY == 100; }));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));

    // A (135, 100), B (235, 150), C (100, 200).
    ASSERT_TRUE(PumpPanel([] { return Field(0) == L"111.80"; }));
    EXPECT_EQ(L"105.95", Field(1));
    EXPECT_EQ(L"143.96", Field(2));
    RECT r;
    GetWindowRect(a.hwnd, &r);
    EXPECT_EQ(135 - a.tipX, r.left);
    EXPECT_EQ(100 - a.tipY, r.top);
}

TEST_F(CPanelTest, EscapeDuringADragEndsTheProgramAndSaves)
{
    Start();
    CTen& b = g_view.vertex[1];
    const POINT body = MarkerBody(b.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return b.dragMode == 2; }));
    MoveCursor(body.x + 7, body.y + 3);
    ASSERT_TRUE(PumpPanel([&] { return b.pointX == 242; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpPanel([] { return QuitSeen(); }));
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPanel([] { return GetAsyncKeyState(VK_LBUTTON) >= 0; });
    PumpPanelPending();
    EXPECT_EQ(0, QuitCode());
    EXPECT_FALSE(g_hPanel);
    EXPECT_EQ("242", IniValue("VertexB", "PointX"));
    EXPECT_EQ("153", IniValue("VertexB", "PointY"));
}

TEST_F(CPanelTest, F2OnAMarkerReachesThePanel)
{
    Start();
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].blinkCount == 0; }, 4000));
    ClickMarker(g_view.vertex[2]);
    ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[2].hwnd));
    PressKey(VK_F2);
    ASSERT_TRUE(PumpPanel([] { return g_view.vertex[0].blinkCount == 4; }));
    for (int i = kModelA; i <= kVertexC; ++i) {
        EXPECT_EQ(4, TenAt(i)->blinkCount) << i;
    }
    EXPECT_EQ(0, g_view.incentre.blinkCount);
    EXPECT_FALSE(IsWindowVisible(g_view.incentre.hwnd));
}

TEST_F(CPanelTest, ReferenceFieldTakesTypedNumbers)
{
    Start();
    HWND field = GetDlgItem(g_hPanel, IDC_REFERENCE);
    SetForegroundWindow(g_hPanel);
    SetFocus(field);
    ASSERT_TRUE(PumpPanel([&] { return GetFocus() == field; }));

    // Backspacing to an empty field (through 10 and 1) keeps the last value; typing goes on at
    // the caret.
    SendMessageW(field, EM_SETSEL, 3, 3);
    for (int i = 0; i < 3; ++i) {
        PressKey(VK_BACK);
    }
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE).empty(); }));
    EXPECT_EQ(1u, g_view.scale);
    TypeKeys(L"250");
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"250"; }));
    EXPECT_EQ(250u, g_view.scale);
    ASSERT_TRUE(PumpPanel([] { return Field(0) == L"337.50"; }));

    // 0 becomes 1, with the caret at the end: typing on gives 15.
    SendMessageW(field, EM_SETSEL, 0, -1);
    TypeKeys(L"0");
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"1"; }));
    EXPECT_EQ(1u, g_view.scale);
    TypeKeys(L"5");
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"15"; }));
    EXPECT_EQ(15u, g_view.scale);

    // Above 65535 (six digits) becomes 65535.
    SendMessageW(field, EM_SETSEL, 0, -1);
    TypeKeys(L"999999");
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"65535"; }));
    EXPECT_EQ(65535u, g_view.scale);

    // An empty field gets the value back when it loses the focus.
    SendMessageW(field, EM_SETSEL, 0, -1);
    PressKey(VK_BACK);
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE).empty(); }));
    SetFocus(GetDlgItem(g_hPanel, IDC_VALUE_FIRST));
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"65535"; }));

    // Pasted text that is no number is replaced at once.
    SetDlgItemTextW(g_hPanel, IDC_REFERENCE, L"12abc");
    ASSERT_TRUE(PumpPanel([] { return ItemText(g_hPanel, IDC_REFERENCE) == L"65535"; }));
    EXPECT_EQ(65535u, g_view.scale);
}

TEST_F(CPanelTest, RowLayoutsFollowTheRowSettings)
{
    Start();
    const int rowHeight = ClientRectOfItem(IDC_VALUE_FIRST).bottom - ClientRectOfItem(IDC_VALUE_FIRST).top;
    RECT before;
    GetWindowRect(g_hPanel, &before);

    // All ten rows in identity order.
    for (int i = 0; i < kRowCount; ++i) {
        g_view.general.showCheck[i] = true;
        g_view.general.showIchi[i] = i;
    }
    LayoutRows(g_hPanel);
    for (int row = 0; row < kRowCount; ++row) {
        EXPECT_EQ(8 + row * (rowHeight + 4), ClientRectOfItem(IDC_VALUE_FIRST + row).top) << row;
        EXPECT_TRUE(Visible(IDC_LABEL_FIRST + row));
    }
    RECT client;
    GetClientRect(g_hPanel, &client);
    EXPECT_EQ(8 + 10 * (rowHeight + 4) + 4, client.bottom);

    // The reference row on top, with its up-down beside it, right-aligned with the value fields.
    const int order[kRowCount] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < kRowCount; ++i) {
        g_view.general.showIchi[i] = order[i];
    }
    LayoutRows(g_hPanel);
    EXPECT_EQ(8, ClientRectOfItem(IDC_REFERENCE).top);
    EXPECT_EQ(8, ClientRectOfItem(IDC_REFERENCE_SPIN).top);
    EXPECT_EQ(ClientRectOfItem(IDC_VALUE_FIRST).right, ClientRectOfItem(IDC_REFERENCE_SPIN).right);
    EXPECT_EQ(8 + rowHeight + 4, ClientRectOfItem(IDC_VALUE_FIRST).top);

    // Hiding the reference row hides its up-down; with no row the client is 12 pixels high.
    g_view.general.showCheck[9] = false;
    LayoutRows(g_hPanel);
    EXPECT_FALSE(Visible(IDC_REFERENCE_SPIN));
    EXPECT_FALSE(Visible(IDC_REFERENCE));
    for (bool& shown : g_view.general.showCheck) {
        shown = false;
    }
    LayoutRows(g_hPanel);
    GetClientRect(g_hPanel, &client);
    EXPECT_EQ(12, client.bottom);

    // Only the height changes.
    RECT after;
    GetWindowRect(g_hPanel, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right - before.left, after.right - after.left);
}

TEST_F(CPanelTest, AboutBoxOpensFromBothAcceleratorsAndCloses)
{
    Start();
    const WORD keys[] = {VK_OEM_2, VK_OEM_2};     // "/" and, with Shift, "?"
    for (int i = 0; i < 2; ++i) {
        SetForegroundWindow(g_hPanel);
        PumpPanel([] { return GetForegroundWindow() == g_hPanel; });
        static HWND about;
        about = nullptr;
        // The About box runs its own loop: look for it from a timer inside that loop.
        SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
            HWND found = FindWindowW(L"#32770", L"バージョン情報");
            if (found && IsWindowVisible(found)) {
                about = found;
                KillTimer(nullptr, id);
                PressKey(VK_ESCAPE);
            }
        });
        Key(VK_MENU, true);
        if (i == 1) {
            Key(VK_SHIFT, true);
        }
        PressKey(keys[i]);
        if (i == 1) {
            Key(VK_SHIFT, false);
        }
        Key(VK_MENU, false);
        ASSERT_TRUE(PumpPanel([] { return about != nullptr && !IsWindow(about); }, 4000)) << i;
    }
}

TEST_F(CPanelTest, AMaximisedPanelReturnsToItsNormalSize)
{
    Start();
    RECT before;
    GetWindowRect(g_hPanel, &before);
    ShowWindow(g_hPanel, SW_MAXIMIZE);
    ASSERT_TRUE(PumpPanel([] { return !IsZoomed(g_hPanel); }));
    RECT after;
    GetWindowRect(g_hPanel, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(CPanelTest, EndSessionSavesTheSettings)
{
    Start();
    SetDlgItemInt(g_hPanel, IDC_REFERENCE, 321, FALSE);
    PumpPanel([] { return g_view.scale == 321; });
    SendMessageW(g_hPanel, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(g_hPanel, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ("321", IniValue("Kowrel", "Scale"));
    EXPECT_EQ("235", IniValue("VertexB", "PointX"));
    EXPECT_TRUE(IsWindow(g_hPanel));
}

namespace {

struct CExitWay {
    const char* name;
    void (*exit)();
};

class PanelExitTest : public CPanelTest, public testing::WithParamInterface<CExitWay> {};

} // namespace

TEST_P(PanelExitTest, SavesTheSettingsAndEndsWithCodeZero)
{
    Start();
    g_view.vertex[2].pointX = 111;    // a change only the save can carry to the file
    GetParam().exit();
    ASSERT_TRUE(PumpPanel([] { return QuitSeen(); }, 4000));
    EXPECT_EQ(0, QuitCode());
    EXPECT_FALSE(g_hPanel);
    for (int i = 0; i < kMarkerCount; ++i) {
        EXPECT_FALSE(TenAt(i)->hwnd) << i;
    }
    EXPECT_EQ("111", IniValue("VertexC", "PointX"));
    EXPECT_EQ("100", IniValue("Kowrel", "Scale"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PanelExitTest, testing::Values(
    CExitWay{"Menu", [] {
        // Alt, then the menu's access keys: 設定(&F), 終了(&X).
        SetForegroundWindow(g_hPanel);
        PumpPanel([] { return GetForegroundWindow() == g_hPanel; });
        // The menu runs its own loop: every key is queued before it starts, and a timer inside
        // that loop ends the menu should it ever stay open.
        SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
        PressKey(VK_MENU);
        PressKey('F');
        PressKey('X');
    }},
    CExitWay{"EscOnMarker", [] {
        CTen& a = g_view.vertex[0];
        const POINT body = MarkerBody(a.hwnd);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        PumpPanel([&] { return MarkerHasTheKeys(a.hwnd); });
        PressKey(VK_ESCAPE);
    }},
    CExitWay{"EnterInReferenceField", [] {
        SetForegroundWindow(g_hPanel);
        SetFocus(GetDlgItem(g_hPanel, IDC_REFERENCE));
        PumpPanel([] { return GetFocus() == GetDlgItem(g_hPanel, IDC_REFERENCE); });
        PressKey(VK_RETURN);
    }},
    CExitWay{"CloseBox", [] { PostMessageW(g_hPanel, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const testing::TestParamInfo<CExitWay>& info) { return std::string(info.param.name); });

TEST_F(CPanelTest, ArrowKeysReachAClickedMarkerAlsoWhileThePanelIsMinimised)
{
    Start();
    ShowWindow(g_hPanel, SW_MINIMIZE);
    ASSERT_TRUE(PumpPanel([] { return IsIconic(g_hPanel) != FALSE; }));
    CTen& b = g_view.vertex[1];
    ClickMarker(b);
    ASSERT_TRUE(MarkerHasTheKeys(b.hwnd));
    const int x = b.pointX;
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpPanel([&] { return b.pointX == x + 2; })) << b.pointX - x;
    EXPECT_TRUE(IsIconic(g_hPanel));
}
