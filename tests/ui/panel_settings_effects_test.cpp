// What the panel does around the settings it applies: where the keyboard goes when the reference
// row is hidden, the markers' place in the topmost band, and the translucency of centre markers
// that come back.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include "core/view.h"
#include "marker/marker_shape.h"
#include "options/each_point_page.h"
#include "options/general_page.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/settings_owner.h"

namespace {

class PanelSettingsEffectsTest : public CPanelTest {
protected:
    void StartSteady()
    {
        Start();
        ASSERT_TRUE(FinishBlinking());
    }

    void OpenSettingsDialog()
    {
        PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && IsWindowVisible(g_hSettingsDlg); }));
    }

    void PressFrameButton(int id)
    {
        SendDlgItemMessageW(g_hSettingsDlg, id, BM_CLICK, 0, 0);
        PumpPanelPending();
    }

    // Ticks or unticks the reference row "基準" in the general page's list (slot 9 by default).
    void SetReferenceRowTicked(bool ticked)
    {
        HWND list = GetDlgItem(SettingsPage(), IDC_ROW_LIST);
        ListView_SetItemState(list, 9, INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1), LVIS_STATEIMAGEMASK);
        PumpPanelPending();
    }

    void ActivatePanel()
    {
        SetForegroundWindow(g_hPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
        PumpPanelPending();
    }

    // Up, Down and digits, pressed with the panel active: none of them may reach the hidden field.
    void PressKeysAtThePanel()
    {
        const unsigned long released = KeyReleasesSeen();
        for (int i = 0; i < 5; ++i) {
            PressKey(VK_UP);
        }
        PressKey(VK_DOWN);
        TypeKeys(L"42");
        // All eight keys taken by the loop, and whatever they caused handled.
        PumpPanel([&] { return KeyReleasesSeen() >= released + 8; }, 2000);
        PumpPanelPending();
    }

    // Unticks "指定する" on the each-point page and presses OK.
    void SwitchTranslucencyOff()
    {
        OpenSettingsDialog();
        SwitchSettingsTab(1);
        CheckDlgButton(SettingsPage(), IDC_LAYERED_DESIG, BST_UNCHECKED);
        SendMessageW(SettingsPage(), WM_COMMAND, MAKEWPARAM(IDC_LAYERED_DESIG, BN_CLICKED), 0);
        PressFrameButton(IDOK);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
        ASSERT_TRUE(FinishBlinking());
    }

    static void ExpectFocusOnAVisibleControl()
    {
        HWND focus = GetFocus();
        EXPECT_NE(GetDlgItem(g_hPanel, IDC_REFERENCE), focus);
        if (focus && focus != g_hPanel) {
            EXPECT_TRUE(IsWindowVisible(focus));
        }
    }
};

TEST_F(PanelSettingsEffectsTest, AHiddenReferenceRowTakesNoKeysAtStart)
{
    WriteTestIni("[Kowrel]\r\nShowCheck9=0\r\n");
    Start();
    ActivatePanel();
    ExpectFocusOnAVisibleControl();
    PressKeysAtThePanel();
    EXPECT_EQ(100u, g_view.scale);
    EXPECT_EQ(L"100", ItemText(g_hPanel, IDC_REFERENCE));
    EXPECT_EQ(L"135.00", Field(0));
}

TEST_F(PanelSettingsEffectsTest, AnApplyThatHidesTheReferenceRowTakesItsKeysAway)
{
    StartSteady();
    ActivatePanel();
    ASSERT_EQ(GetDlgItem(g_hPanel, IDC_REFERENCE), GetFocus());

    OpenSettingsDialog();
    SetReferenceRowTicked(false);
    PressFrameButton(IDC_APPLY);
    ASSERT_FALSE(Visible(IDC_REFERENCE));
    PressFrameButton(IDOK);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));

    // The panel active again: the dialog manager would give the remembered field its keys back.
    ActivatePanel();
    ExpectFocusOnAVisibleControl();
    PressKeysAtThePanel();
    EXPECT_EQ(100u, g_view.scale);
    EXPECT_EQ(L"135.00", Field(0));

    // Shown again, the row takes keys as before.
    OpenSettingsDialog();
    SetReferenceRowTicked(true);
    PressFrameButton(IDOK);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
    ActivatePanel();
    HWND field = GetDlgItem(g_hPanel, IDC_REFERENCE);
    SendMessageW(g_hPanel, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    ASSERT_TRUE(PumpPanel([&] { return GetFocus() == field; }));
    SendMessageW(field, EM_SETSEL, 0, -1);
    TypeKeys(L"50");
    ASSERT_TRUE(PumpPanel([] { return g_view.scale == 50; }));
    ASSERT_TRUE(PumpPanel([] { return Field(0) == L"67.50"; }));
    PressKey(VK_UP);
    ASSERT_TRUE(PumpPanel([] { return g_view.scale == 51; }));
}

// Z-order changes seen while the band changes: the panel's own, then the markers' after it.
struct CBandChanges {
    bool panelChanged = false;
    bool markerRaisedAfter[kMarkerCount] = {};
};
CBandChanges g_band;
HHOOK g_bandHook = nullptr;

LRESULT CALLBACK WatchBandChanges(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0) {
        const CWPSTRUCT& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call.message == WM_WINDOWPOSCHANGING) {
            const WINDOWPOS& pos = *reinterpret_cast<const WINDOWPOS*>(call.lParam);
            if (!(pos.flags & SWP_NOZORDER)) {
                if (call.hwnd == g_hPanel) {
                    g_band.panelChanged = true;
                }
                for (int i = 0; i < kMarkerCount; ++i) {
                    if (call.hwnd == TenAt(i)->hwnd && g_band.panelChanged &&
                        pos.hwndInsertAfter == HWND_TOPMOST && (pos.flags & SWP_NOACTIVATE)) {
                        g_band.markerRaisedAfter[i] = true;
                    }
                }
            }
        }
    }
    return CallNextHookEx(g_bandHook, code, wParam, lParam);
}

TEST_F(PanelSettingsEffectsTest, MarkersJoinTheTopmostBandAgainAfterTheBandChanges)
{
    // On Windows, taking the panel out of the topmost band takes the markers it owns with it;
    // this platform does not demote owned windows, so the test watches the markers being put
    // back after the panel's change, and their styles.
    StartSteady();
    for (bool temae : {true, false}) {
        SCOPED_TRACE(temae ? "panel put on top" : "panel taken out of the band");
        OpenSettingsDialog();
        CheckDlgButton(SettingsPage(), IDC_TEMAE, temae ? BST_CHECKED : BST_UNCHECKED);
        SendMessageW(SettingsPage(), WM_COMMAND, MAKEWPARAM(IDC_TEMAE, BN_CLICKED), 0);
        g_band = CBandChanges();
        g_bandHook = SetWindowsHookExW(WH_CALLWNDPROC, WatchBandChanges, nullptr, GetCurrentThreadId());
        ASSERT_NE(nullptr, g_bandHook);
        PressFrameButton(IDOK);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
        UnhookWindowsHookEx(g_bandHook);
        g_bandHook = nullptr;
        EXPECT_EQ(temae, g_view.general.temae);
        EXPECT_TRUE(g_band.panelChanged);
        for (int i = 0; i < kMarkerCount; ++i) {
            EXPECT_TRUE(g_band.markerRaisedAfter[i]) << "marker " << i;
            EXPECT_NE(0, GetWindowLongW(TenAt(i)->hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) << "marker " << i;
        }
        EXPECT_NE(TenAt(kVertexA)->hwnd, GetForegroundWindow());
    }
}

// The translucency a marker window shows: -1 opaque, else the alpha it was given.
int Translucency(const CTen& ten)
{
    const bool layered = (GetWindowLongW(ten.hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    return layered ? AppliedAlpha(ten.hwnd) : -1;
}

// Translucent markers with I and the excentres switched on, and VertexC at (cx, cy).
std::string TranslucentCentres(int alpha, int cx, int cy)
{
    return "[Layered]\r\nDesig=1\r\nAlpha=" + std::to_string(alpha) + "\r\n"
           "[I]\r\nShow=1\r\n[IA]\r\nShow=1\r\n"
           "[VertexA]\r\nPointX=100\r\nPointY=150\r\n[VertexB]\r\nPointX=235\r\nPointY=150\r\n"
           "[VertexC]\r\nPointX=" + std::to_string(cx) + "\r\nPointY=" + std::to_string(cy) + "\r\n";
}

TEST_F(PanelSettingsEffectsTest, ACentreComingBackFromADegenerateTriangleIsTranslucentAsTheOthers)
{
    WriteTestIni(TranslucentCentres(128, 300, 150));    // collinear: no centre at start
    StartSteady();
    ASSERT_EQ(128, Translucency(g_view.vertex[0]));
    ASSERT_FALSE(IsWindowVisible(g_view.incentre.hwnd));

    g_view.vertex[2].pointY = 250;    // a proper triangle
    PostMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ASSERT_TRUE(PumpPanel([] { return IsWindowVisible(g_view.incentre.hwnd) != FALSE; }));
    EXPECT_EQ(128, Translucency(g_view.incentre));
    EXPECT_EQ(Translucency(g_view.vertex[0]), Translucency(g_view.excentre[0]));
}

TEST_F(PanelSettingsEffectsTest, ACentreComingBackFromFarOffTheScreenIsTranslucentAsTheOthers)
{
    WriteTestIni(TranslucentCentres(128, 100, 250));
    StartSteady();
    CTen& ib = g_view.excentre[1];
    ASSERT_TRUE(IsWindowVisible(ib.hwnd));
    // A very flat triangle puts the excentre IB thousands of pixels away.
    g_view.vertex[2].pointX = 600;
    g_view.vertex[2].pointY = 151;
    PostMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ASSERT_TRUE(PumpPanel([&] { return !IsWindowVisible(ib.hwnd); }));
    // While it is away, translucency is switched off; then it comes back.
    ASSERT_NO_FATAL_FAILURE(SwitchTranslucencyOff());
    g_view.vertex[2].pointX = 100;
    g_view.vertex[2].pointY = 250;
    PostMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ASSERT_TRUE(PumpPanel([&] { return IsWindowVisible(ib.hwnd) != FALSE; }));
    EXPECT_EQ(-1, Translucency(ib));
    EXPECT_EQ(Translucency(g_view.vertex[0]), Translucency(ib));
}

TEST_F(PanelSettingsEffectsTest, AnInvisibleCentreBecomesOpaqueWhenTranslucencyIsSwitchedOffMeanwhile)
{
    WriteTestIni(TranslucentCentres(0, 300, 150));
    StartSteady();
    ASSERT_EQ(0, Translucency(g_view.vertex[0]));
    ASSERT_FALSE(IsWindowVisible(g_view.incentre.hwnd));
    ASSERT_NO_FATAL_FAILURE(SwitchTranslucencyOff());

    g_view.vertex[2].pointY = 250;
    PostMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ASSERT_TRUE(PumpPanel([] { return IsWindowVisible(g_view.incentre.hwnd) != FALSE; }));
    EXPECT_EQ(-1, Translucency(g_view.incentre));    // not left at alpha 0
}

} // namespace
