// The general page driven with messages: row list, combo boxes, angle controls, edits, reference mode.
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "support/settings_fixture.h"

namespace {

// Drives the general page of the settings dialog with the messages that a user's clicks, choices
// and typing would cause. Each test presets g_view, opens the dialog, acts on the page's controls
// and then looks at two places: the working record g_optionZenpan, which edits reach first, and
// g_view, which Apply or OK fills. TakePageChanged is called before an action to drop older change
// marks, so that the call after it tells whether that action counted as an edit. Page handles go
// stale when the page is rebuilt, so they are fetched again then.
HWND RowList()
{
    return GetDlgItem(SettingsPage(), IDC_ROW_LIST);
}

void SelectListItem(HWND list, int index)
{
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

std::wstring ListItemText(HWND list, int index)
{
    wchar_t text[64] = L"";
    ListView_GetItemText(list, index, 0, text, 64);
    return text;
}

// The item's lParam holds the slot number that the row stands for, which stays with the row when
// its position changes.
LPARAM ListItemParam(HWND list, int index)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    ListView_GetItem(list, &item);
    return item.lParam;
}

bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

bool ReadOnly(HWND page, int id)
{
    return (GetWindowLongPtrW(GetDlgItem(page, id), GWL_STYLE) & ES_READONLY) != 0;
}

// Gives -1 (CB_ERR) when nothing is selected, which the tests use as the expected value for an
// empty combo.
int Selected(HWND page, int id)
{
    return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
}

int ItemCount(HWND page, int id)
{
    return static_cast<int>(SendDlgItemMessageW(page, id, CB_GETCOUNT, 0, 0));
}

// Decimal settings that differ from every default, so that a stored default is seen.
void SetOddDecimals(COptionZenpan& r)
{
    // These values also differ from what the combo cases expect to be stored, so a choice that
    // stores nothing cannot pass by luck.
    r.general.decimalLength = 5;
    r.general.decimalDegree = 3;
    r.general.decimalRadian = 2;
    r.general.decimalGrad = 3;
    r.general.decimalPercent = 3;
    r.general.decimalMil = 3;
    r.general.decimalOthers = 4;
    r.general.decimalSquare = 3;
    r.general.decimalGaisetsuen = 3;
}

// Indexed by slot number, not by position in the list: the text of row i is
// kListTexts[showIchi[i]].
const wchar_t* const kListTexts[kRowCount] = {
    L"AB", L"AC", L"BC", L"∠A", L"∠B", L"∠C",
    L"S ：三角形の面積", L"r ：内接円の半径", L"R ：外接円の半径", L"基準",
};

} // namespace

TEST_F(SettingsDialogTest, RowListShowsTheSlotsWithTheirChecks)
{
    // Slot 9 comes first and the others move down by one, so position and slot number differ in
    // each row and a mix-up of the two shows.
    const int order[kRowCount] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < kRowCount; ++i) {
        g_view.general.showIchi[i] = order[i];
        // showIchi is indexed by row, but showCheck by slot. Row 0 shows slot 9 and is unchecked,
        // while row 6 shows slot 5 and is checked.
        g_view.general.showCheck[i] = i < 6;
    }
    ASSERT_NE(nullptr, Open());
    HWND list = RowList();
    ASSERT_EQ(kRowCount, ListView_GetItemCount(list));
    EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES, ListView_GetExtendedListViewStyle(list));
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(kListTexts[order[i]], ListItemText(list, i));
        EXPECT_EQ(order[i], ListItemParam(list, i));
        EXPECT_EQ(order[i] < 6, ListView_GetCheckState(list, i) != 0) << "item " << i;
    }
    // The dialog opens with the first row selected, which is why Up is disabled and Down enabled.
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_FALSE(Enabled(SettingsPage(), IDC_ROW_UP));
    EXPECT_TRUE(Enabled(SettingsPage(), IDC_ROW_DOWN));
}

TEST_F(SettingsDialogTest, OrderButtonsMoveTheSelectedRowWithItsCheck)
{
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND list = RowList();
    struct ButtonCase {
        int item;
        bool up;
        bool down;
    };
    // Both ends come before the middle rows, so a button disabled at an end has to be enabled
    // again by a later selection.
    for (const ButtonCase& c : {ButtonCase{0, false, true}, ButtonCase{9, true, false}, ButtonCase{4, true, true},
                                ButtonCase{1, true, true}, ButtonCase{8, true, true}}) {
        SelectListItem(list, c.item);
        EXPECT_EQ(c.up, Enabled(page, IDC_ROW_UP)) << "item " << c.item;
        EXPECT_EQ(c.down, Enabled(page, IDC_ROW_DOWN)) << "item " << c.item;
    }
    TakePageChanged();

    // ∠A, ticked off since the last store, goes up over BC and keeps its empty box.
    ListView_SetCheckState(list, 3, FALSE);
    SelectListItem(list, 3);
    TakePageChanged();
    // Row 3 changes places with row 2: the slots 0, 1, 2, 3 become 0, 1, 3, 2, and the rest stay.
    SendControlCommand(page, IDC_ROW_UP, BN_CLICKED);
    EXPECT_TRUE(TakePageChanged());
    const int moved[kRowCount] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(moved[i], g_optionZenpan->general.showIchi[i]);
        EXPECT_EQ(kListTexts[moved[i]], ListItemText(list, i));
        // The empty box belongs to slot 3, so it is now expected in row 2, and row 3 with BC must
        // be checked.
        EXPECT_EQ(moved[i] != 3, ListView_GetCheckState(list, i) != 0) << "item " << i;
    }
    // Selection and focus go along with the moved row, so that a second click would move the same
    // row further. The keyboard focus returns from the button to the list.
    EXPECT_EQ(2, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_EQ(2, ListView_GetNextItem(list, -1, LVNI_FOCUSED));
    EXPECT_EQ(list, GetFocus());

    // And down again, past BC.
    SendControlCommand(page, IDC_ROW_DOWN, BN_CLICKED);
    EXPECT_TRUE(TakePageChanged());
    EXPECT_EQ(3, g_optionZenpan->general.showIchi[3]);
    EXPECT_EQ(3, ListView_GetNextItem(list, -1, LVNI_SELECTED));

    // At the ends and without a selection nothing moves and nothing counts as an edit.
    struct StillCase {
        int selected;
        int button;
    };
    for (const StillCase& c : {StillCase{0, IDC_ROW_UP}, StillCase{9, IDC_ROW_DOWN}, StillCase{-1, IDC_ROW_UP},
                               StillCase{-1, IDC_ROW_DOWN}}) {
        if (c.selected >= 0) {
            SelectListItem(list, c.selected);
        } else {
            // Index -1 applies the state to all items, which leaves the list without a selection.
            ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        }
        TakePageChanged();
        // A copy is needed here, since the record itself is what a wrong move would change.
        const std::vector<int> before(g_optionZenpan->general.showIchi, g_optionZenpan->general.showIchi + kRowCount);
        SendControlCommand(page, c.button, BN_CLICKED);
        EXPECT_FALSE(TakePageChanged()) << "selected " << c.selected;
        EXPECT_EQ(before, std::vector<int>(g_optionZenpan->general.showIchi, g_optionZenpan->general.showIchi + kRowCount));
    }
    // The earlier moves were real edits, but their marks have been taken. The four clicks that
    // moved nothing must not switch Apply on again.
    EXPECT_FALSE(IsApplyEnabled());

    // Apply takes order and check marks over.
    SelectListItem(list, 3);
    SendControlCommand(page, IDC_ROW_UP, BN_CLICKED);
    SendControlCommand(g_hSettingsDlg, IDC_APPLY, BN_CLICKED);
    // The result reaches g_view while messages are being handled, so the test pumps them until the
    // new order shows.
    ASSERT_TRUE(PumpUntil([] { return g_view.general.showIchi[2] == 3; }));
    EXPECT_EQ(2, g_view.general.showIchi[3]);
    // Slot 3 sits in row 2 now, but its check is still found under its slot number: showCheck[3]
    // is off and showCheck[2], for BC, is on.
    EXPECT_FALSE(g_view.general.showCheck[3]);
    EXPECT_TRUE(g_view.general.showCheck[2]);
}

TEST_F(SettingsDialogTest, ACheckBoxChangeIsAnEditAlsoOnTheSelectedRow)
{
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND list = RowList();
    TakePageChanged();

    // The check box of a row that is not selected.
    ListView_SetCheckState(list, 5, FALSE);
    EXPECT_TRUE(TakePageChanged());
    // The check box of the selected row (item 0 is selected at opening).
    ASSERT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    ListView_SetCheckState(list, 0, FALSE);
    EXPECT_TRUE(TakePageChanged());
    // Selection and check box in one change: both take effect.
    ListView_SetItemState(list, 4, LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(1), LVIS_SELECTED | LVIS_STATEIMAGEMASK);
    EXPECT_TRUE(TakePageChanged());
    // Row 4 is in the middle, so both buttons being enabled shows that the selection was handled
    // too. Before, with row 0 selected, Up was disabled.
    EXPECT_TRUE(Enabled(page, IDC_ROW_UP));
    EXPECT_TRUE(Enabled(page, IDC_ROW_DOWN));
    // A selection alone is no edit.
    SelectListItem(list, 9);
    EXPECT_FALSE(TakePageChanged());
    EXPECT_FALSE(Enabled(page, IDC_ROW_DOWN));

    EXPECT_TRUE(g_optionZenpan->general.showCheck[0]);  // stored only by a move, Apply or closing the page
    SendControlCommand(g_hSettingsDlg, IDC_APPLY, BN_CLICKED);
    // The boxes of rows 0, 4 and 5 were cleared above. The rows are still in their opening order,
    // so the row numbers serve as slot numbers here.
    EXPECT_TRUE(PumpUntil([] { return !g_view.general.showCheck[0]; }));
    EXPECT_FALSE(g_view.general.showCheck[4]);
    EXPECT_FALSE(g_view.general.showCheck[5]);
    EXPECT_TRUE(g_view.general.showCheck[1]);
}

TEST_F(SettingsDialogTest, ComboChoicesAndNoChoiceStoreTheirValues)
{
    struct ComboCase {
        int id;
        int angleKind;
        int index;
        // A pointer to member lets one table name the field that each combo is expected to write.
        int CGeneralSettings::*field;
        int expected;
        int shown;  // the combo's selection afterwards
    };
    // Index -1 stands for no choice: the field gets its default and the combo then shows it. For
    // radians (kind 3) the items begin at 1, so the value is the index plus one: index 0 stores 1,
    // index 6 stores 7, and the default 4 is shown at index 3. For the other combos here value and
    // index are equal.
    const ComboCase cases[] = {
        {IDC_DECIMAL_LENGTH, 0, 3, &CGeneralSettings::decimalLength, 3, 3},
        {IDC_DECIMAL_LENGTH, 0, -1, &CGeneralSettings::decimalLength, 2, 2},
        {IDC_ANGLE_KIND, 0, 5, &CGeneralSettings::angleKind, 5, 5},
        {IDC_ANGLE_KIND, 2, -1, &CGeneralSettings::angleKind, 0, 0},
        {IDC_ANGLE_DECIMALS, 0, 4, &CGeneralSettings::decimalDegree, 4, 4},
        {IDC_ANGLE_DECIMALS, 0, -1, &CGeneralSettings::decimalDegree, 0, 0},
        {IDC_ANGLE_DECIMALS, 3, 0, &CGeneralSettings::decimalRadian, 1, 0},
        {IDC_ANGLE_DECIMALS, 3, 6, &CGeneralSettings::decimalRadian, 7, 6},
        {IDC_ANGLE_DECIMALS, 3, -1, &CGeneralSettings::decimalRadian, 4, 3},
        {IDC_ANGLE_DECIMALS, 4, 2, &CGeneralSettings::decimalGrad, 2, 2},
        {IDC_ANGLE_DECIMALS, 4, -1, &CGeneralSettings::decimalGrad, 0, 0},
        {IDC_ANGLE_DECIMALS, 5, 5, &CGeneralSettings::decimalPercent, 5, 5},
        {IDC_ANGLE_DECIMALS, 5, -1, &CGeneralSettings::decimalPercent, 0, 0},
        {IDC_ANGLE_DECIMALS, 6, 1, &CGeneralSettings::decimalMil, 1, 1},
        {IDC_ANGLE_DECIMALS, 6, -1, &CGeneralSettings::decimalMil, 0, 0},
        {IDC_ANGLE_DECIMALS, 7, 0, &CGeneralSettings::decimalOthers, 0, 0},
        {IDC_ANGLE_DECIMALS, 7, -1, &CGeneralSettings::decimalOthers, 2, 2},
        {IDC_DECIMAL_SQUARE, 0, 0, &CGeneralSettings::decimalSquare, 0, 0},
        {IDC_DECIMAL_SQUARE, 0, -1, &CGeneralSettings::decimalSquare, 1, 1},
        {IDC_DECIMAL_RADIUS, 0, 4, &CGeneralSettings::decimalGaisetsuen, 4, 4},
        {IDC_DECIMAL_RADIUS, 0, -1, &CGeneralSettings::decimalGaisetsuen, 1, 1},
    };
    ASSERT_NE(nullptr, Open());
    COptionZenpan& r = *g_optionZenpan;
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "combo " << c.id << " kind " << c.angleKind << " index " << c.index);
        SetOddDecimals(r);
        r.general.angleKind = c.angleKind;
        // The kind was written straight into the record, so the page has to be built again for the
        // decimals combo to offer that kind's items.
        HWND page = RebuildGeneralPage();
        TakePageChanged();
        ChooseComboItem(page, c.id, c.index);
        EXPECT_EQ(c.expected, r.general.*c.field);
        EXPECT_EQ(c.shown, Selected(page, c.id));
        EXPECT_TRUE(TakePageChanged());
    }

    // Degrees and minutes have no decimals: nothing is stored, whatever the combo says.
    for (int kind : {1, 2}) {
        SetOddDecimals(r);
        r.general.angleKind = kind;
        ChooseComboItem(RebuildGeneralPage(), IDC_ANGLE_DECIMALS, -1);
        // All six angle fields are compared, since a wrong branch could store a default in the
        // field of another kind.
        EXPECT_EQ(3, r.general.decimalDegree);
        EXPECT_EQ(2, r.general.decimalRadian);
        EXPECT_EQ(3, r.general.decimalGrad);
        EXPECT_EQ(3, r.general.decimalPercent);
        EXPECT_EQ(3, r.general.decimalMil);
        EXPECT_EQ(4, r.general.decimalOthers);
    }
}

TEST_F(SettingsDialogTest, AngleControlsFollowTheKind)
{
    struct KindCase {
        int kind;
        int items;
        const wchar_t* first;
        const wchar_t* last;
        int selected;
        const wchar_t* turn;
    };
    // The selected index follows from the decimals set below: degrees 3 gives index 3, but radians
    // 5 gives index 4, as that list begins at 1. Kinds 1 and 2 have an empty list and therefore
    // -1. The turn is fixed for each kind except 7, which shows the stored 720.
    const KindCase cases[] = {
        {0, 6, L"0桁", L"5桁", 3, L"360"},
        {1, 0, L"", L"", -1, L"360"},
        {2, 0, L"", L"", -1, L"360"},
        {3, 7, L"1桁", L"7桁", 4, L"2π"},
        {4, 6, L"0桁", L"5桁", 1, L"400"},
        {5, 6, L"0桁", L"5桁", 2, L"100"},
        {6, 6, L"0桁", L"5桁", 0, L"6400"},
        {7, 6, L"0桁", L"5桁", 4, L"720"},
    };
    g_view.general.decimalDegree = 3;
    g_view.general.decimalRadian = 5;
    g_view.general.decimalGrad = 1;
    g_view.general.decimalPercent = 2;
    g_view.general.decimalMil = 0;
    g_view.general.decimalOthers = 4;
    g_view.general.circ = 720;
    ASSERT_NE(nullptr, Open());
    for (bool byCombo : {false, true}) {
        for (const KindCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (byCombo ? " chosen" : " shown"));
            // Shown: the page is built with the kind; chosen: the kind is picked from another one.
            g_optionZenpan->general.angleKind = byCombo ? (c.kind == 7 ? 1 : 7) : c.kind;
            HWND page = RebuildGeneralPage();
            if (byCombo) {
                // Kinds 0 to 6 are picked from 7, so the turn edit has to become read-only again
                // and lose the 720. Kind 7 is picked from 1, so the empty, disabled decimals combo
                // has to be filled and enabled.
                ChooseComboItem(page, IDC_ANGLE_KIND, c.kind);
                EXPECT_EQ(c.kind, g_optionZenpan->general.angleKind);
            }
            EXPECT_EQ(c.kind, Selected(page, IDC_ANGLE_KIND));
            ASSERT_EQ(c.items, ItemCount(page, IDC_ANGLE_DECIMALS));
            if (c.items > 0) {
                EXPECT_EQ(c.first, ComboItemText(page, IDC_ANGLE_DECIMALS, 0));
                EXPECT_EQ(c.last, ComboItemText(page, IDC_ANGLE_DECIMALS, c.items - 1));
            }
            EXPECT_EQ(c.selected, Selected(page, IDC_ANGLE_DECIMALS));
            EXPECT_EQ(c.turn, ItemText(page, IDC_CIRC));
            const bool decimals = c.kind != 1 && c.kind != 2;
            EXPECT_EQ(decimals, Enabled(page, IDC_ANGLE_DECIMALS));
            EXPECT_EQ(decimals, Enabled(page, IDC_ANGLE_DECIMALS_LABEL));
            EXPECT_EQ(c.kind != 7, ReadOnly(page, IDC_CIRC));
            EXPECT_EQ(c.kind == 7, Enabled(page, IDC_CIRC_SPIN));
            INT low = 0;
            INT high = 0;
            // The up-down control writes both limits through these pointers. The range is the same
            // for each kind, also where the spin is disabled.
            SendDlgItemMessageW(page, IDC_CIRC_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                                reinterpret_cast<LPARAM>(&high));
            EXPECT_EQ(1, low);
            EXPECT_EQ(65535, high);
        }
    }
}

TEST_F(SettingsDialogTest, CountEditsClampAtOnceAndRewriteOnlyWhatCannotWait)
{
    struct EditCase {
        int id;
        const wchar_t* text;
        unsigned stored;
        const wchar_t* shown;
    };
    // The pixel edit starts at 100, the turn edit at 720 before each case.
    const EditCase cases[] = {
        {IDC_UNIT, L"250", 250, L"250"},
        {IDC_UNIT, L"", 100, L""},
        {IDC_UNIT, L"0", 10, L"0"},
        {IDC_UNIT, L"5", 10, L"5"},
        {IDC_UNIT, L"65535", 65535, L"65535"},
        {IDC_UNIT, L"70000", 65535, L"65535"},
        {IDC_UNIT, L"123456789012", 65535, L"65535"},
        {IDC_UNIT, L"abc", 100, L"100"},
        {IDC_UNIT, L"1e3", 100, L"100"},
        {IDC_CIRC, L"400", 400, L"400"},
        {IDC_CIRC, L"", 720, L""},
        {IDC_CIRC, L"0", 1, L"0"},
        {IDC_CIRC, L"1", 1, L"1"},
        {IDC_CIRC, L"70000", 65535, L"65535"},
        {IDC_CIRC, L"x", 720, L"720"},
    };
    g_view.general.angleKind = 7;
    g_view.general.circ = 720;
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "edit " << c.id << " text " << testing::PrintToString(std::wstring(c.text)));
        unsigned& field = c.id == IDC_UNIT ? g_optionZenpan->general.unit : g_optionZenpan->general.circ;
        // Goes back to a known value first, so that a case which keeps the old value does not
        // depend on the case before it.
        SetDlgItemTextW(page, c.id, c.id == IDC_UNIT ? L"100" : L"720");
        ASSERT_EQ(c.id == IDC_UNIT ? 100u : 720u, field);
        TakePageChanged();
        SetDlgItemTextW(page, c.id, c.text);
        EXPECT_EQ(c.stored, field);
        EXPECT_EQ(c.shown, ItemText(page, c.id));
        EXPECT_TRUE(TakePageChanged());
        // The caret is checked just where the text was replaced, since setting a text from outside
        // would put the caret at the start and the user's next digit before the number.
        if (lstrcmpW(c.shown, c.text) != 0) {
            // A text the program wrote has the caret at its end.
            DWORD start = 0;
            DWORD end = 0;
            SendDlgItemMessageW(page, c.id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(static_cast<DWORD>(lstrlenW(c.shown)), start);
            EXPECT_EQ(start, end);
        }
    }

    // The turn edit of another kind stores nothing.
    ChooseComboItem(page, IDC_ANGLE_KIND, 4);
    EXPECT_EQ(L"400", ItemText(page, IDC_CIRC));
    // Kind 4 shows its fixed 400 in the same edit. If a change there were stored, the user's own
    // turn of 720 would be lost.
    SetDlgItemTextW(page, IDC_CIRC, L"5");
    EXPECT_EQ(720u, g_optionZenpan->general.circ);
}

TEST_F(SettingsDialogTest, PastedAndSteppedCountsStayInRange)
{
    // Kind 7 makes the turn edit writable and reference mode 1 enables the pixel edit, so both can
    // take input in this test.
    g_view.general.angleKind = 7;
    g_view.general.modelRadio = 1;
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    HWND unitEdit = GetDlgItem(page, IDC_UNIT);

    // Pasting: whatever the edit lets in, the record and the text stay sound.
    for (const wchar_t* clip : {L"70000", L"12ab", L"-3", L"9"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(clip)));
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        const size_t bytes = (lstrlenW(clip) + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(nullptr, memory);
        memcpy(GlobalLock(memory), clip, bytes);
        GlobalUnlock(memory);
        // Once this call succeeds the clipboard owns the memory, so the test must not free it.
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        // Emptied first, so that the pasted text is not inserted into what the last round left
        // there.
        SetDlgItemTextW(page, IDC_UNIT, L"");
        SendMessageW(unitEdit, WM_PASTE, 0, 0);
        const std::wstring text = ItemText(page, IDC_UNIT);
        EXPECT_GE(g_optionZenpan->general.unit, 10u);
        EXPECT_LE(g_optionZenpan->general.unit, 65535u);
        EXPECT_EQ(std::wstring::npos, text.find_first_not_of(L"0123456789")) << testing::PrintToString(text);
        // Text and record need to agree just for numbers from 10 up. After pasting 9 the edit may
        // show 9 while the record holds 10. The length test also keeps std::stoul from
        // overflowing.
        if (!text.empty() && text.size() < 6 && std::stoul(text) >= 10) {
            EXPECT_EQ(std::stoul(text), g_optionZenpan->general.unit);
        }
    }

    // Stepping with the arrow keys of the up-down controls stops at the ends of each range.
    struct StepCase {
        int id;
        const wchar_t* start;
        UINT key;
        unsigned stored;
        const wchar_t* shown;
    };
    // Steps onto a limit and steps tried at a limit: 11 goes down to 10, and 10 stays 10 without
    // wrapping round to 65535. The edit has to show the same number as the record.
    const StepCase steps[] = {
        {IDC_UNIT, L"11", VK_DOWN, 10, L"10"},
        {IDC_UNIT, L"10", VK_DOWN, 10, L"10"},
        {IDC_UNIT, L"65535", VK_UP, 65535, L"65535"},
        {IDC_CIRC, L"2", VK_DOWN, 1, L"1"},
        {IDC_CIRC, L"1", VK_DOWN, 1, L"1"},
        {IDC_CIRC, L"65534", VK_UP, 65535, L"65535"},
        {IDC_CIRC, L"65535", VK_UP, 65535, L"65535"},
    };
    for (const StepCase& s : steps) {
        SCOPED_TRACE(testing::Message() << "edit " << s.id << " from " << testing::PrintToString(std::wstring(s.start)));
        HWND edit = GetDlgItem(page, s.id);
        SetDlgItemTextW(page, s.id, s.start);
        // The key goes to the edit, not to the arrows: an up-down control with arrow keys on
        // handles them through its buddy window.
        SendMessageW(edit, WM_KEYDOWN, s.key, 0);
        SendMessageW(edit, WM_KEYUP, s.key, 0);
        EXPECT_EQ(s.stored, s.id == IDC_UNIT ? g_optionZenpan->general.unit : g_optionZenpan->general.circ);
        EXPECT_EQ(s.shown, ItemText(page, s.id));
    }
}

TEST_F(SettingsDialogTest, ReferenceModeEnablesItsOwnControls)
{
    for (unsigned opened : {0u, 1u}) {
        SCOPED_TRACE(opened);
        g_view.general.modelRadio = opened;
        // Both reference markers are on, so the one check box that stands for them starts checked.
        g_view.model[0].show = true;
        g_view.model[1].show = true;
        ASSERT_NE(nullptr, Open());
        HWND page = SettingsPage();
        EXPECT_EQ(opened == 0 ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(page, IDC_MODEL_POINTS));
        EXPECT_EQ(opened == 1 ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(page, IDC_MODEL_NUMBER));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(page, IDC_SHOW_MODEL));
        EXPECT_EQ(L"100", ItemText(page, IDC_UNIT));
        // Clicks the button that is already chosen, then the other one, then the first again. This
        // covers a click that changes nothing and both directions of the switch.
        for (unsigned mode : {opened, 1 - opened, opened}) {
            SendDlgItemMessageW(page, mode == 1 ? IDC_MODEL_NUMBER : IDC_MODEL_POINTS, BM_CLICK, 0, 0);
            EXPECT_EQ(mode, g_optionZenpan->general.modelRadio);
            EXPECT_EQ(mode == 0, Enabled(page, IDC_SHOW_MODEL));
            EXPECT_EQ(mode == 1, Enabled(page, IDC_UNIT));
            EXPECT_EQ(mode == 1, Enabled(page, IDC_UNIT_SPIN));
            EXPECT_EQ(mode == 1, Enabled(page, IDC_UNIT_LABEL));
        }
        // Done just in the round that ends in mode 0, where the marker check box is enabled and
        // can take a click.
        if (opened == 0) {
            SendDlgItemMessageW(page, IDC_SHOW_MODEL, BM_CLICK, 0, 0);
            EXPECT_FALSE(g_optionZenpan->showModel);
            SendDlgItemMessageW(page, IDC_TEMAE, BM_CLICK, 0, 0);
            EXPECT_TRUE(g_optionZenpan->general.temae);
            SendControlCommand(g_hSettingsDlg, IDOK, BN_CLICKED);
            // OK is finished when the dialog's handle is cleared. The values are read from g_view
            // after that, and the one check box must have switched off both markers.
            EXPECT_TRUE(PumpUntil([] { return !g_hSettingsDlg; }));
            EXPECT_FALSE(g_view.model[0].show);
            EXPECT_FALSE(g_view.model[1].show);
            EXPECT_TRUE(g_view.general.temae);
            // Takes the owner out of the topmost windows without moving, resizing or activating
            // it, so that the next round starts with an ordinary window.
            SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        // In the first round OK has already closed the dialog when this runs. In the second it is
        // still open and is closed here.
        Close();
    }
}
