// The settings dialog with the real panel and markers: what Apply, OK and Cancel do to them,
// and ending the program while the dialog or its colour picker is open.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "core/view.h"
#include "options/each_point_page.h"
#include "options/settings_frame.h"
#include "options/tooltip.h"
#include "options/general_page.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/picker_driver.h"
#include "support/settings_owner.h"

namespace {

class SettingsWithPanelTest : public CPanelTest {
protected:
    // Starts the panel and ends its first blink, so that a new blink shows.
    void StartSteady()
    {
        Start();
        ASSERT_TRUE(FinishBlinking());
    }

    void OpenFromMenu()
    {
        PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
        ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && IsWindowVisible(g_hSettingsDlg); }));
    }

    // A click on one of the frame's buttons: the frame posts its command to the panel.
    void PressFrameButton(int id)
    {
        SendDlgItemMessageW(g_hSettingsDlg, id, BM_CLICK, 0, 0);
        PumpPanelPending();
    }

    void PressPageButton(int id)
    {
        SendDlgItemMessageW(SettingsPage(), id, BM_CLICK, 0, 0);
        PumpPanelPending();
    }

    static bool DialogClosed()
    {
        return !g_hSettingsDlg && !g_optionDlg && !g_optionZenpan && !g_optionIndicate;
    }

    static bool NoHookLeft()
    {
        for (CTooltip* slot : g_tooltipSlot) {
            if (slot && slot->hook) {
                return false;
            }
        }
        return true;
    }
};

} // namespace

TEST_F(SettingsWithPanelTest, ApplyShowsNewMarkersBlinkingAndRelaysTheRows)
{
    StartSteady();
    RECT before;
    GetWindowRect(g_hPanel, &before);
    OpenFromMenu();
    EXPECT_FALSE(IsApplyEnabled());

    // The row S ticked on the general page, the incentre switched on on the each-point page.
    HWND list = GetDlgItem(SettingsPage(), IDC_ROW_LIST);
    ListView_SetItemState(list, 6, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    PumpPanelPending();
    EXPECT_TRUE(IsApplyEnabled());
    SwitchSettingsTab(1);
    PressPageButton(IDC_SHOW_I);
    EXPECT_FALSE(g_view.incentre.show);
    EXPECT_FALSE(IsWindowVisible(g_view.incentre.hwnd));

    PressFrameButton(IDC_APPLY);
    ASSERT_TRUE(PumpPanel([] { return IsWindowVisible(g_view.incentre.hwnd) != FALSE; }));
    EXPECT_TRUE(g_view.incentre.show);
    EXPECT_GE(g_view.incentre.blinkCount, 3);        // a new marker blinks ...
    EXPECT_EQ(0, g_view.vertex[0].blinkCount);       // ... the ones already shown do not
    EXPECT_EQ(0, g_view.model[0].blinkCount);
    EXPECT_EQ(121, g_view.incentre.pointX);          // placed by the recompute
    EXPECT_EQ(171, g_view.incentre.pointY);
    EXPECT_TRUE(Visible(IDC_VALUE_FIRST + 6));
    RECT after;
    GetWindowRect(g_hPanel, &after);
    const RECT field = ClientRectOfItem(IDC_VALUE_FIRST);
    EXPECT_EQ((before.bottom - before.top) + (field.bottom - field.top) + 4, after.bottom - after.top);

    // Apply leaves the dialog open and active, with Apply disabled again.
    EXPECT_TRUE(IsWindow(g_hSettingsDlg));
    EXPECT_FALSE(IsApplyEnabled());
    EXPECT_EQ(g_hSettingsDlg, GetActiveWindow());
    PressFrameButton(IDCANCEL);
    ASSERT_TRUE(PumpPanel([] { return DialogClosed(); }));
    EXPECT_TRUE(g_view.incentre.show);    // Cancel after Apply keeps what was applied
}

TEST_F(SettingsWithPanelTest, OkWithTheReferencePointsMakesBothReferenceMarkersBlink)
{
    WriteTestIni("[Kowrel]\r\nModelRadio=1\r\nUnit=50\r\n");
    StartSteady();
    EXPECT_FALSE(IsWindowVisible(g_view.model[0].hwnd));
    EXPECT_EQ(L"270.00", Field(0));
    OpenFromMenu();
    PressPageButton(IDC_MODEL_POINTS);
    PressFrameButton(IDOK);
    ASSERT_TRUE(PumpPanel([] { return DialogClosed(); }));
    EXPECT_TRUE(NoHookLeft());
    EXPECT_EQ(0u, g_view.general.modelRadio);
    for (const CTen& model : g_view.model) {
        EXPECT_TRUE(IsWindowVisible(model.hwnd));
        EXPECT_GE(model.blinkCount, 3);
    }
    EXPECT_EQ(L"135.00", Field(0));
}

TEST_F(SettingsWithPanelTest, SharedColoursReachBothReferenceMarkersAndAllExcentres)
{
    StartSteady();
    OpenFromMenu();
    g_optionIndicate->model.haikei = RGB(1, 2, 3);
    g_optionIndicate->model.mojiIro = RGB(4, 5, 6);
    g_optionIndicate->excentre.show = true;
    g_optionIndicate->excentre.haikei = RGB(7, 8, 9);
    PressFrameButton(IDC_APPLY);
    for (const CTen& model : g_view.model) {
        EXPECT_EQ(RGB(1, 2, 3), model.haikei);
        EXPECT_EQ(RGB(4, 5, 6), model.mojiIro);
    }
    for (const CTen& ex : g_view.excentre) {
        EXPECT_TRUE(ex.show);
        EXPECT_EQ(RGB(7, 8, 9), ex.haikei);
    }
    PressFrameButton(IDCANCEL);
}

TEST_F(SettingsWithPanelTest, CancelLeavesThePanelAsItWas)
{
    StartSteady();
    OpenFromMenu();
    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 4);
    EXPECT_EQ(4, g_optionZenpan->general.decimalLength);
    PostMessageW(g_hSettingsDlg, WM_SYSCOMMAND, SC_CLOSE, 0);    // the close box is Cancel
    ASSERT_TRUE(PumpPanel([] { return DialogClosed(); }));
    EXPECT_TRUE(NoHookLeft());
    EXPECT_EQ(2, g_view.general.decimalLength);
    EXPECT_EQ(L"135.00", Field(0));
}

TEST_F(SettingsWithPanelTest, ExitWithTheDialogOpenDiscardsItsEdits)
{
    StartSteady();
    OpenFromMenu();
    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 5);
    PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(PumpPanel([] { return QuitSeen(); }));
    EXPECT_EQ(0, QuitCode());
    EXPECT_TRUE(DialogClosed());
    EXPECT_TRUE(NoHookLeft());
    EXPECT_EQ("2", IniValue("Kowrel", "DecimalLength"));
}

TEST_F(SettingsWithPanelTest, ExitWhileThePickerIsOpenEndsWithCodeZeroAndSaves)
{
    StartSteady();
    OpenFromMenu();
    SwitchSettingsTab(1);
    PickerRun run;
    // A marker's Esc reaches the panel while the picker's own loop runs.
    run.act = [](HWND) { PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0); };
    WithPicker(run, [this] { PressPageButton(IDC_COLOR_A); });
    EXPECT_TRUE(run.seen);
    ASSERT_TRUE(PumpPanel([] { return QuitSeen(); }));
    EXPECT_EQ(0, QuitCode());
    EXPECT_TRUE(DialogClosed());
    EXPECT_TRUE(NoHookLeft());
    EXPECT_EQ("235", IniValue("VertexB", "PointX"));
}

// Custom colours defined in the picker are in the file a moment later, with the settings dialog
// cancelled and the program still running.
TEST_F(SettingsWithPanelTest, CustomColoursAreSavedSoonAfterThePickerCloses)
{
    StartSteady();
    OpenFromMenu();
    SwitchSettingsTab(1);
    const COLORREF custom = RGB(21, 43, 65);
    PickerRun run;
    run.act = [custom](HWND picker) {
        Press(picker, kPickerDefine);
        SetPickerColour(picker, custom);
        Press(picker, kPickerAdd);
        Press(picker, IDCANCEL);
    };
    WithPicker(run, [this] { PressPageButton(IDC_COLOR_A); });
    ASSERT_TRUE(run.seen);
    PressFrameButton(IDCANCEL);
    ASSERT_TRUE(PumpPanel([] { return DialogClosed(); }));
    int slot = -1;
    for (int i = 0; i < 16; ++i) {
        if (g_view.makeIro[i] == custom) {
            slot = i;
        }
    }
    ASSERT_GE(slot, 0);
    char key[16];
    sprintf_s(key, sizeof(key), "MakeIro%X", slot);
    EXPECT_TRUE(PumpPanel([&] { return IniValue("Kowrel", key) == std::to_string(custom); }, 5000));
}

TEST_F(SettingsWithPanelTest, CustomColoursSurviveCancelAndAreSavedAtExit)
{
    StartSteady();
    OpenFromMenu();
    SwitchSettingsTab(1);
    const COLORREF custom = RGB(12, 34, 56);
    PickerRun run;
    run.act = [custom](HWND picker) {
        Press(picker, kPickerDefine);
        SetPickerColour(picker, custom);
        Press(picker, kPickerAdd);
        Press(picker, IDCANCEL);
    };
    WithPicker(run, [this] { PressPageButton(IDC_COLOR_B); });
    ASSERT_TRUE(run.seen);
    PressFrameButton(IDCANCEL);
    ASSERT_TRUE(PumpPanel([] { return DialogClosed(); }));
    int slot = -1;
    for (int i = 0; i < 16; ++i) {
        if (g_view.makeIro[i] == custom) {
            slot = i;
        }
    }
    ASSERT_GE(slot, 0);
    PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
    ASSERT_TRUE(PumpPanel([] { return QuitSeen(); }));
    char key[16];
    sprintf_s(key, sizeof(key), "MakeIro%X", slot);
    EXPECT_EQ(std::to_string(custom), IniValue("Kowrel", key));
}
