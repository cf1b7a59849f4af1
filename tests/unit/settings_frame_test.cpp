// The settings dialog frame driven with messages: opening, tabs, Apply, OK, Cancel, closing.
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <vector>
#include "support/settings_fixture.h"

namespace {

// The click goes to whatever window g_hSettingsDlg holds at that moment, so the dialog must be
// open. After IDOK or IDCANCEL the tests still pump until DialogClosed before they look at what is
// left.
void Press(int id)
{
    SendControlCommand(g_hSettingsDlg, id, BN_CLICKED);
}

// Closed means that the frame handle and the three dialog objects are all null, so a teardown that
// has only got halfway still counts as open. Taking no arguments lets it be passed to PumpUntil as
// the condition.
bool DialogClosed()
{
    return !g_hSettingsDlg && !g_optionDlg && !g_optionZenpan && !g_optionIndicate;
}

// EnumThreadWindows hands lParam through unchanged; it carries the address of the caller's
// counter. A frame is recognised by its exact title, so a change of the title must be made here
// too.
BOOL CALLBACK CountSettingsFrame(HWND window, LPARAM lParam)
{
    if (WindowText(window) == L"設定 - Kowrel") {
        ++*reinterpret_cast<int*>(lParam);
    }
    // FALSE would end the enumeration at the first match, and a second frame would never be
    // counted.
    return TRUE;
}

// Only top-level windows of the calling thread are visited, so this counts frames created on the
// test's own thread. The enumeration finishes before the call returns, which is why a local
// counter is enough.
int CountSettingsFrames()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountSettingsFrame, reinterpret_cast<LPARAM>(&count));
    return count;
}

} // namespace

TEST_F(SettingsDialogTest, OpensOnTheStoredTabOverTheTabArea)
{
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // The stored page must be set before Open, since the checks below expect the dialog to
        // start from it.
        g_view.optionPage = stored;
        HWND frame = Open();
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(g_optionDlg && g_optionZenpan && g_optionIndicate);
        EXPECT_EQ(L"設定 - Kowrel", WindowText(frame));
        EXPECT_TRUE(IsWindowVisible(frame));
        EXPECT_EQ(owner, GetWindow(frame, GW_OWNER));

        HWND tab = GetDlgItem(frame, IDC_TAB);
        EXPECT_EQ(tab, g_optionDlg->tabWindow);
        EXPECT_EQ(2, TabCtrl_GetItemCount(tab));
        EXPECT_EQ(stored, TabCtrl_GetCurSel(tab));
        // The tab control's own selection and the two fields of the frame object must agree with
        // the stored page right after opening, before any switch has taken place.
        EXPECT_EQ(stored, g_optionDlg->page);
        EXPECT_EQ(stored, g_optionDlg->selection);
        for (int i = 0; i < 2; ++i) {
            wchar_t text[16] = L"";
            TCITEMW item = {};
            // The control fills only the members named in the mask, and copies the text into the
            // buffer given here, so the buffer and its length have to be set before the call.
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = text;
            item.cchTextMax = 16;
            ASSERT_TRUE(TabCtrl_GetItem(tab, i, &item));
            EXPECT_EQ(i, item.lParam);
            EXPECT_EQ(i == 0 ? L"全般" : L"各点", std::wstring(text));
        }

        HWND page = SettingsPage();
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(frame, GetParent(page));
        // The pages are told apart by a control that only one of them has. Each line checks both
        // directions: with 0 stored the row list must exist and the swatch must not, with 1 stored
        // the reverse.
        EXPECT_EQ(stored == 0, GetDlgItem(page, IDC_ROW_LIST) != nullptr);
        EXPECT_EQ(stored == 1, GetDlgItem(page, IDC_SWATCH_A) != nullptr);
        if (stored == 0) {
            // The general page lies over the tab control's display area, 2 pixels below its top.
            RECT area;
            // Both rectangles are in screen coordinates, so they compare without mapping.
            // AdjustRect with FALSE turns the tab control's window rectangle into its display
            // area.
            GetWindowRect(tab, &area);
            TabCtrl_AdjustRect(tab, FALSE, &area);
            area.top += 2;
            RECT placed;
            GetWindowRect(page, &placed);
            EXPECT_TRUE(EqualRect(&area, &placed));
        }
        EXPECT_FALSE(IsApplyEnabled());
        EXPECT_EQ(&g_optionDlg->tooltip, g_tooltipSlot[0]);
        EXPECT_NE(nullptr, g_optionDlg->tooltip.hook);
        EXPECT_EQ(frame, g_optionDlg->tooltip.dialog);
        // Each round closes its dialog, otherwise the second Open would meet the one from the
        // first round and the stored page 1 would not be tried on a new frame.
        Close();
        EXPECT_TRUE(DialogClosed());
    }
}

TEST_F(SettingsDialogTest, OpeningTwiceGivesOneDialogWithItsEdits)
{
    HWND frame = Open();
    ASSERT_NE(nullptr, frame);
    // The address is kept to show later that the second request left the same record in place
    // instead of building a new one from g_view.
    COptionZenpan* record = g_optionZenpan;
    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 4);
    ASSERT_EQ(4, record->general.decimalLength);
    PumpUntil(IsApplyEnabled);
    // Minimised first, so that the second request has to restore the frame and not merely find it
    // visible.
    ShowWindow(frame, SW_MINIMIZE);

    OpenSettings(owner);
    EXPECT_EQ(frame, g_hSettingsDlg);
    EXPECT_EQ(record, g_optionZenpan);
    EXPECT_EQ(4, record->general.decimalLength);
    EXPECT_EQ(4, SendDlgItemMessageW(SettingsPage(), IDC_DECIMAL_LENGTH, CB_GETCURSEL, 0, 0));
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(IsApplyEnabled());
    EXPECT_EQ(1, CountSettingsFrames());
    EXPECT_EQ(2, g_view.general.decimalLength);  // nothing applied
}

TEST_F(SettingsDialogTest, ApplyFollowsEditsNotTabSwitches)
{
    HWND frame = Open();
    ASSERT_NE(nullptr, frame);
    // Messages posted while the page was being built are handled first; a control that reported
    // its initial value as an edit would enable Apply here.
    PumpPending();
    EXPECT_FALSE(IsApplyEnabled());
    for (int tab : {1, 0, 1, 0}) {
        SwitchSettingsTab(tab);
        PumpPending();
        EXPECT_EQ(tab, g_optionDlg->page);
        EXPECT_FALSE(IsApplyEnabled()) << "a fresh page must not count as an edit";
    }

    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 3);
    EXPECT_TRUE(PumpUntil(IsApplyEnabled));
    // The edited page is gone while tab 1 is shown, so the pending edit has to be remembered
    // outside the page's controls.
    for (int tab : {1, 0}) {
        SwitchSettingsTab(tab);
        PumpPending();
        EXPECT_TRUE(IsApplyEnabled());
    }

    Press(IDC_APPLY);
    // Checked without pumping: the button must be disabled by the time the click returns, whereas
    // the new value in g_view may arrive with later messages and is waited for.
    EXPECT_FALSE(IsApplyEnabled());
    EXPECT_TRUE(PumpUntil([] { return g_view.general.decimalLength == 3; }));
    EXPECT_EQ(frame, g_hSettingsDlg);
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(frame, GetActiveWindow());
    EXPECT_FALSE(IsApplyEnabled());

    // The next edit builds on the applied record; Apply on the other tab takes the tab along.
    ChooseComboItem(SettingsPage(), IDC_DECIMAL_SQUARE, 4);
    EXPECT_TRUE(PumpUntil(IsApplyEnabled));
    SwitchSettingsTab(1);
    Press(IDC_APPLY);
    EXPECT_TRUE(PumpUntil([] { return g_view.general.decimalSquare == 4; }));
    EXPECT_EQ(3, g_view.general.decimalLength);
    EXPECT_EQ(1, g_view.optionPage);
    EXPECT_FALSE(IsApplyEnabled());
}

TEST_F(SettingsDialogTest, EveryEditOnTheGeneralPageEnablesApply)
{
    struct EditCase {
        const char* name;
        std::function<void(HWND page)> edit;
    };
    const EditCase cases[] = {
        {"turn edit", [](HWND page) { SetDlgItemTextW(page, IDC_CIRC, L"720"); }},
        {"angle decimals", [](HWND page) { ChooseComboItem(page, IDC_ANGLE_DECIMALS, 1); }},
        {"length decimals", [](HWND page) { ChooseComboItem(page, IDC_DECIMAL_LENGTH, 3); }},
        {"angle unit", [](HWND page) { ChooseComboItem(page, IDC_ANGLE_KIND, 3); }},
        {"area decimals", [](HWND page) { ChooseComboItem(page, IDC_DECIMAL_SQUARE, 2); }},
        {"radius decimals", [](HWND page) { ChooseComboItem(page, IDC_DECIMAL_RADIUS, 2); }},
        {"always on top", [](HWND page) { SendDlgItemMessageW(page, IDC_TEMAE, BM_CLICK, 0, 0); }},
        {"show reference", [](HWND page) { SendDlgItemMessageW(page, IDC_SHOW_MODEL, BM_CLICK, 0, 0); }},
        {"reference mode", [](HWND page) { SendDlgItemMessageW(page, IDC_MODEL_NUMBER, BM_CLICK, 0, 0); }},
        {"pixel edit", [](HWND page) { SetDlgItemTextW(page, IDC_UNIT, L"250"); }},
        {"row check", [](HWND page) { ListView_SetCheckState(GetDlgItem(page, IDC_ROW_LIST), 5, FALSE); }},
        {"row down", [](HWND page) { SendControlCommand(page, IDC_ROW_DOWN, BN_CLICKED); }},
    };
    // Set before Open so that the dialog starts from 7; the angle unit case below then chooses 3,
    // which is a real change.
    g_view.general.angleKind = 7;
    ASSERT_NE(nullptr, Open());
    // The cases share one open dialog and build on each other. Each starts by checking that the
    // previous Apply left the button disabled, so the button being enabled afterwards can only
    // come from the case's own edit.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        PumpPending();
        EXPECT_FALSE(IsApplyEnabled());
        c.edit(SettingsPage());
        EXPECT_TRUE(PumpUntil(IsApplyEnabled));
        Press(IDC_APPLY);
    }
    // The last Apply may still have messages waiting. The three values then sample the cases for
    // length decimals, pixel edit and reference mode, showing that later Applies did not undo
    // earlier ones.
    PumpPending();
    EXPECT_EQ(3, g_view.general.decimalLength);
    EXPECT_EQ(250u, g_view.general.unit);
    EXPECT_EQ(1u, g_view.general.modelRadio);
}

TEST_F(SettingsDialogTest, EditsSurviveASwitchToTheOtherTabAndBack)
{
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    ListView_SetCheckState(list, 1, FALSE);  // AC: ticked off, not yet stored
    ChooseComboItem(page, IDC_DECIMAL_LENGTH, 4);
    ChooseComboItem(page, IDC_ANGLE_KIND, 3);
    ChooseComboItem(page, IDC_ANGLE_DECIMALS, 6);
    ChooseComboItem(page, IDC_DECIMAL_SQUARE, 0);
    ChooseComboItem(page, IDC_DECIMAL_RADIUS, 5);
    SendDlgItemMessageW(page, IDC_TEMAE, BM_CLICK, 0, 0);
    SendDlgItemMessageW(page, IDC_MODEL_NUMBER, BM_CLICK, 0, 0);
    SetDlgItemTextW(page, IDC_UNIT, L"250");

    SwitchSettingsTab(1);
    // Switching destroys the page window, so the old page and list handles are dead from here on.
    // They are fetched again below, and what is read there comes from newly built controls.
    EXPECT_FALSE(IsWindow(page));
    SwitchSettingsTab(0);
    page = SettingsPage();
    ASSERT_NE(nullptr, page);
    list = GetDlgItem(page, IDC_ROW_LIST);
    for (int i = 0; i < kRowCount; ++i) {
        // Only row 1 was unticked, so i != 1 is the expected tick: true for row 0, false for row
        // 1, true for row 2.
        EXPECT_EQ(i != 1, ListView_GetCheckState(list, i) != 0) << "row " << i;
    }
    EXPECT_EQ(4, SendDlgItemMessageW(page, IDC_DECIMAL_LENGTH, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(3, SendDlgItemMessageW(page, IDC_ANGLE_KIND, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(6, SendDlgItemMessageW(page, IDC_ANGLE_DECIMALS, CB_GETCURSEL, 0, 0));
    // Nothing was typed into this box; its text follows from the angle unit chosen above, entry 3.
    EXPECT_EQ(L"2π", ItemText(page, IDC_CIRC));
    EXPECT_EQ(0, SendDlgItemMessageW(page, IDC_DECIMAL_SQUARE, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(5, SendDlgItemMessageW(page, IDC_DECIMAL_RADIUS, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, IDC_TEMAE));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, IDC_MODEL_NUMBER));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(page, IDC_MODEL_POINTS));
    EXPECT_EQ(L"250", ItemText(page, IDC_UNIT));
    // Enabled states are not stored by the controls themselves, so the new page has to work them
    // out again from the reference mode: the pixel box is usable and the show reference box is
    // not.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_UNIT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_SHOW_MODEL)));
    // Nothing reached the live settings.
    EXPECT_EQ(2, g_view.general.decimalLength);
    EXPECT_TRUE(g_view.general.showCheck[1]);
    EXPECT_EQ(0u, g_view.general.modelRadio);
}

TEST_F(SettingsDialogTest, OkCancelCloseBoxAndExitCloseWithoutLeavingHooks)
{
    enum How { kOk, kCancel, kCloseBox, kFromOutside };
    for (How how : {kOk, kCancel, kCloseBox, kFromOutside}) {
        SCOPED_TRACE(how);
        // The OK round leaves 4 decimals and an unticked row 0 in g_view. Without a reset the
        // Cancel round would start from those, and its expected 2 would not hold.
        ResetView();
        HWND frame = Open();
        ASSERT_NE(nullptr, frame);
        // The hook handles are copied now because the objects that hold them no longer exist after
        // closing.
        HHOOK frameHook = g_optionDlg->tooltip.hook;
        HHOOK pageHook = g_optionZenpan->tooltip.hook;
        ASSERT_NE(nullptr, frameHook);
        ASSERT_NE(nullptr, pageHook);
        ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 4);
        ListView_SetCheckState(GetDlgItem(SettingsPage(), IDC_ROW_LIST), 0, FALSE);  // AB, not stored

        switch (how) {
        case kOk:
            Press(IDOK);
            break;
        case kCancel:
            Press(IDCANCEL);
            break;
        case kCloseBox:
            // The system command takes the same path as a click on the close box, with default
            // handling turning it into WM_CLOSE.
            SendMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case kFromOutside:
            Close();  // as the panel does at exit
            break;
        }
        // Closing may finish only with later messages, so the state is inspected after pumping
        // until everything is gone.
        EXPECT_TRUE(PumpUntil(DialogClosed));
        EXPECT_FALSE(IsWindow(frame));
        EXPECT_EQ(nullptr, g_tooltipSlot[0]);
        EXPECT_EQ(nullptr, g_tooltipSlot[1]);
        // A hook still installed would be removed here and report success.
        EXPECT_FALSE(UnhookWindowsHookEx(frameHook));
        EXPECT_FALSE(UnhookWindowsHookEx(pageHook));
        EXPECT_EQ(0, CountThreadTooltips());
        // Only OK stores the edits: 4 decimals and row 0 off. The other three ways must leave the
        // 2 decimals and the tick from ResetView.
        EXPECT_EQ(how == kOk ? 4 : 2, g_view.general.decimalLength);
        EXPECT_EQ(how != kOk, g_view.general.showCheck[0]);
    }
}

TEST_F(SettingsDialogTest, CancelAfterApplyKeepsTheAppliedValues)
{
    ASSERT_NE(nullptr, Open());
    HWND list = GetDlgItem(SettingsPage(), IDC_ROW_LIST);
    ListView_SetCheckState(list, 2, FALSE);  // BC, stored by Apply
    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 5);
    Press(IDC_APPLY);
    ASSERT_TRUE(PumpUntil([] { return g_view.general.decimalLength == 5; }));
    EXPECT_FALSE(g_view.general.showCheck[2]);

    ChooseComboItem(SettingsPage(), IDC_DECIMAL_LENGTH, 1);
    // The list handle from before Apply is used again, which relies on Apply keeping the current
    // page window. This edit and the one above come after the Apply, so Cancel must drop both and
    // leave 5 and the unticked row.
    ListView_SetCheckState(list, 2, TRUE);
    Press(IDCANCEL);
    EXPECT_TRUE(PumpUntil(DialogClosed));
    EXPECT_EQ(5, g_view.general.decimalLength);
    EXPECT_FALSE(g_view.general.showCheck[2]);
}

TEST_F(SettingsDialogTest, TabTipsNameTheTabsAndTheButtonsHaveNone)
{
    HWND frame = Open();
    ASSERT_NE(nullptr, frame);
    // A tool is either a tab index or a window handle cast to a number. Index 2 lies one past the
    // last tab and must give an empty text, as the buttons and the tab control itself do.
    struct TipCase {
        UINT_PTR tool;
        const wchar_t* text;
    };
    const TipCase cases[] = {
        {0, L"全般"},
        {1, L"各点"},
        {2, L""},
        {reinterpret_cast<UINT_PTR>(GetDlgItem(frame, IDOK)), L""},
        {reinterpret_cast<UINT_PTR>(GetDlgItem(frame, IDCANCEL)), L""},
        {reinterpret_cast<UINT_PTR>(GetDlgItem(frame, IDC_APPLY)), L""},
        {reinterpret_cast<UINT_PTR>(GetDlgItem(frame, IDC_TAB)), L""},
    };
    for (const TipCase& c : cases) {
        // The request is built by hand and sent to the frame as if its tooltip window had asked,
        // so no mouse movement or hover delay is involved.
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = g_optionDlg->tooltip.tipWindow;
        info.hdr.idFrom = c.tool;
        info.hdr.code = TTN_GETDISPINFOW;
        // The buffer starts with a text that no case expects, so a handler that leaves the request
        // untouched fails even where the answer should be empty.
        lstrcpynW(info.szText, L"old", 80);
        SendMessageW(frame, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        // A handler may answer through the pointer or through the buffer. The pointer starts null,
        // so it wins only when the handler has set it.
        const wchar_t* shown = info.lpszText ? info.lpszText : info.szText;
        EXPECT_EQ(std::wstring(c.text), shown) << "tool " << c.tool;
    }
    // The frame's own four controls are its tools; the pages' controls are not.
    EXPECT_EQ(4, SendMessageW(g_optionDlg->tooltip.tipWindow, TTM_GETTOOLCOUNT, 0, 0));
}
