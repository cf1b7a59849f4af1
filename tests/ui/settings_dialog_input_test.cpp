// The settings dialog driven with real keys and clicks, pumped through the program's own loop
// chain (accelerators, IsDialogMessageW), so that Tab, Enter and Esc behave as in the program.
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include "support/input.h"
#include "support/panel_harness.h"
#include "support/settings_fixture.h"

namespace {

void PumpLoopPending()
{
    PumpPanelPending();
}

// A left click at a screen point, the button released in the same call.
void ClickAt(POINT point)
{
    SetCursorPos(point.x, point.y);
    PumpPanel([point] {
        POINT now;
        return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
    });
    PumpLoopPending();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

POINT CentreOf(HWND window, RECT rect)
{
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(window, &point);
    return point;
}

void ClickControl(HWND control)
{
    RECT rect;
    GetClientRect(control, &rect);
    ClickAt(CentreOf(control, rect));
}

// Moves the keyboard focus into an edit as the dialog manager does for Tab, with its whole text
// selected, so that typing replaces it. (A click into an edit here under Wine without a window
// manager at times gets a second button-up that throws the focus back; keys are what is tested.)
bool EnterEdit(HWND edit)
{
    SetForegroundWindow(g_hSettingsDlg);
    SendMessageW(g_hSettingsDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    if (!PumpPanel([edit] { return GetFocus() == edit && GetForegroundWindow() == g_hSettingsDlg; })) {
        return false;
    }
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return true;
}

// Presses a key and waits until the control shows the text.
bool TypeKey(HWND control, WORD vk, const wchar_t* expected)
{
    PressKey(vk);
    return PumpPanel([control, expected] { return WindowText(control) == expected; });
}

DWORD CaretOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end ? start : static_cast<DWORD>(-1);
}

bool DialogClosed()
{
    return !g_hSettingsDlg && !g_optionDlg && !g_optionZenpan && !g_optionIndicate;
}

bool ListChecked(HWND list, int item)
{
    return ListView_GetCheckState(list, item) != 0;
}

// The screen point of an item's check box, found by hit-testing along the row.
bool CheckBoxPoint(HWND list, int item, POINT* point)
{
    RECT bounds = {};
    bounds.left = LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds))) {
        return false;
    }
    const int y = (bounds.top + bounds.bottom) / 2;
    for (int x = bounds.left; x < bounds.left + 40; ++x) {
        LVHITTESTINFO hit = {};
        hit.pt.x = x;
        hit.pt.y = y;
        if (SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) == item
            && (hit.flags & LVHT_ONITEMSTATEICON)) {
            point->x = x + 2;
            point->y = y;
            ClientToScreen(list, point);
            return true;
        }
    }
    return false;
}

void ClickTab(int index)
{
    HWND tab = GetDlgItem(g_hSettingsDlg, IDC_TAB);
    RECT rect;
    TabCtrl_GetItemRect(tab, index, &rect);
    ClickAt(CentreOf(tab, rect));
}

} // namespace

TEST_F(SettingsDialogTest, TypingIntoThePixelEditKeepsWhatIsTyped)
{
    g_view.general.modelRadio = 1;
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND edit = GetDlgItem(page, IDC_UNIT);
    unsigned& unit = g_optionZenpan->general.unit;
    ASSERT_TRUE(EnterEdit(edit));

    ASSERT_TRUE(TypeKey(edit, '2', L"2"));
    EXPECT_EQ(10u, unit);
    ASSERT_TRUE(TypeKey(edit, '5', L"25"));
    EXPECT_EQ(25u, unit);
    ASSERT_TRUE(TypeKey(edit, '0', L"250"));
    EXPECT_EQ(250u, unit);
    EXPECT_TRUE(PumpPanel(IsApplyEnabled));

    // Deleting and typing a length below the smallest one: stored as 10, shown as typed.
    ASSERT_TRUE(TypeKey(edit, VK_BACK, L"25"));
    ASSERT_TRUE(TypeKey(edit, VK_BACK, L"2"));
    EXPECT_EQ(10u, unit);
    ASSERT_TRUE(TypeKey(edit, VK_BACK, L""));
    EXPECT_EQ(10u, unit);
    ASSERT_TRUE(TypeKey(edit, '5', L"5"));
    EXPECT_EQ(10u, unit);
    // Leaving the edit shows what is stored.
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpPanel([edit] { return WindowText(edit) == L"10"; }));
    EXPECT_NE(edit, GetFocus());
    EXPECT_EQ(10u, unit);

    // Above the range the text is replaced at once, and typing goes on at its end.
    ASSERT_TRUE(EnterEdit(edit));
    ASSERT_TRUE(TypeKey(edit, '7', L"7"));
    ASSERT_TRUE(TypeKey(edit, '0', L"70"));
    ASSERT_TRUE(TypeKey(edit, '0', L"700"));
    ASSERT_TRUE(TypeKey(edit, '0', L"7000"));
    ASSERT_TRUE(TypeKey(edit, '0', L"65535"));
    EXPECT_EQ(65535u, unit);
    EXPECT_EQ(5u, CaretOf(edit));
    PressKey('9');
    PressKey(VK_LEFT);  // processed after the digit: the caret moves one back from the end
    ASSERT_TRUE(PumpPanel([edit] { return CaretOf(edit) == 4; }));
    EXPECT_EQ(L"65535", WindowText(edit));
    EXPECT_EQ(65535u, unit);

    SendControlCommand(g_hSettingsDlg, IDOK, BN_CLICKED);
    ASSERT_TRUE(PumpPanel(DialogClosed));
    EXPECT_EQ(65535u, g_view.general.unit);
}

TEST_F(SettingsDialogTest, TypingAndSteppingInTheTurnEdit)
{
    g_view.general.angleKind = 7;
    g_view.general.circ = 360;
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND edit = GetDlgItem(page, IDC_CIRC);
    unsigned& circ = g_optionZenpan->general.circ;
    ASSERT_TRUE(EnterEdit(edit));

    ASSERT_TRUE(TypeKey(edit, '0', L"0"));
    EXPECT_EQ(1u, circ);
    ASSERT_TRUE(TypeKey(edit, '7', L"07"));
    EXPECT_EQ(7u, circ);
    ASSERT_TRUE(TypeKey(edit, '2', L"072"));
    EXPECT_EQ(72u, circ);
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpPanel([edit] { return WindowText(edit) == L"72"; }));

    // Emptied and left: the stored number comes back.
    ASSERT_TRUE(EnterEdit(edit));
    ASSERT_TRUE(TypeKey(edit, VK_BACK, L""));
    EXPECT_EQ(72u, circ);
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpPanel([edit] { return WindowText(edit) == L"72"; }));

    // The arrow keys of the up-down step the number, and the record follows.
    ASSERT_TRUE(EnterEdit(edit));
    ASSERT_TRUE(TypeKey(edit, VK_DOWN, L"71"));
    EXPECT_EQ(71u, circ);
    ASSERT_TRUE(TypeKey(edit, VK_UP, L"72"));
    ASSERT_TRUE(TypeKey(edit, VK_UP, L"73"));
    EXPECT_EQ(73u, circ);

    // A read-only turn text of another unit is left as it is when the edit loses the focus.
    ChooseComboItem(page, IDC_ANGLE_KIND, 3);
    EXPECT_EQ(L"2π", WindowText(edit));
    ASSERT_TRUE(EnterEdit(edit));
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpPanel([edit] { return GetFocus() != edit; }));
    EXPECT_EQ(L"2π", WindowText(edit));
    EXPECT_EQ(73u, circ);
}

TEST_F(SettingsDialogTest, TickingTheSelectedRowEnablesApply)
{
    HWND frame = Open();
    ASSERT_NE(nullptr, frame);
    HWND list = GetDlgItem(SettingsPage(), IDC_ROW_LIST);
    RECT label = {};
    label.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&label)));
    ClickAt(CentreOf(list, label));
    ASSERT_TRUE(PumpPanel([list] {
        return ListView_GetNextItem(list, -1, LVNI_SELECTED) == 2 && GetFocus() == list;
    }));
    PumpLoopPending();
    EXPECT_FALSE(IsApplyEnabled()) << "selecting a row is no edit";
    ASSERT_TRUE(ListChecked(list, 2));

    // Space ticks off the selected row's box.
    PressKey(VK_SPACE);
    ASSERT_TRUE(PumpPanel([list] { return !ListChecked(list, 2); }));
    EXPECT_TRUE(PumpPanel(IsApplyEnabled));

    // Apply by a click: the dialog stays open and active, the keyboard focus goes to OK.
    ClickControl(GetDlgItem(frame, IDC_APPLY));
    ASSERT_TRUE(PumpPanel([] { return !g_view.general.showCheck[2]; }));
    EXPECT_FALSE(IsApplyEnabled());
    EXPECT_EQ(frame, g_hSettingsDlg);
    EXPECT_TRUE(PumpPanel([frame] { return GetActiveWindow() == frame; }));
    EXPECT_EQ(GetDlgItem(frame, IDOK), GetFocus());

    // A click on the selected row's box ticks it again.
    ASSERT_EQ(2, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    POINT box;
    ASSERT_TRUE(CheckBoxPoint(list, 2, &box));
    ClickAt(box);
    ASSERT_TRUE(PumpPanel([list] { return ListChecked(list, 2); }));
    EXPECT_TRUE(PumpPanel(IsApplyEnabled));
    EXPECT_EQ(2, ListView_GetNextItem(list, -1, LVNI_SELECTED));
}

TEST_F(SettingsDialogTest, EscCancelsAndEnterConfirms)
{
    struct KeyCase {
        WORD key;
        bool applied;
    };
    for (const KeyCase& c : {KeyCase{VK_ESCAPE, false}, KeyCase{VK_RETURN, true}}) {
        SCOPED_TRACE(c.key);
        ResetView();
        ASSERT_NE(nullptr, Open());
        HWND list = GetDlgItem(SettingsPage(), IDC_ROW_LIST);
        ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 4);
        ClickControl(list);
        ASSERT_TRUE(PumpPanel([list] { return GetFocus() == list; }));
        PressKey(c.key);
        EXPECT_TRUE(PumpPanel(DialogClosed));
        EXPECT_EQ(c.applied ? 4 : 2, g_view.general.decimalLength);
    }

    // Enter straight from the pixel edit: the record already holds the smallest length.
    ResetView();
    g_view.general.modelRadio = 1;
    ASSERT_NE(nullptr, Open());
    HWND edit = GetDlgItem(SettingsPage(), IDC_UNIT);
    ASSERT_TRUE(EnterEdit(edit));
    ASSERT_TRUE(TypeKey(edit, '5', L"5"));
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpPanel(DialogClosed));
    EXPECT_EQ(10u, g_view.general.unit);
}

TEST_F(SettingsDialogTest, ClickingTheTabsSwitchesPagesWithoutLeftovers)
{
    ASSERT_NE(nullptr, Open());
    PumpLoopPending();
    const int tooltips = CountThreadTooltips();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ClickTab(1);
        ASSERT_TRUE(PumpPanel([] { return g_optionDlg->page == 1 && SettingsPage(); }));
        EXPECT_EQ(nullptr, GetDlgItem(SettingsPage(), IDC_ROW_LIST));
        ClickTab(0);
        ASSERT_TRUE(PumpPanel([] { return g_optionDlg->page == 0 && SettingsPage(); }));
        EXPECT_NE(nullptr, GetDlgItem(SettingsPage(), IDC_ROW_LIST));
        EXPECT_EQ(tooltips, CountThreadTooltips());
    }
    PumpLoopPending();
    EXPECT_FALSE(IsApplyEnabled());
}
