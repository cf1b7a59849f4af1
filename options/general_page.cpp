/*
 * Shows the record g_optionZenpan as a dialog page and writes the user's edits back into it.
 * GeneralPageProc takes the messages: WM_INITDIALOG fills the controls, WM_COMMAND goes through
 * OnCommand, and an edit is reported to the parent window by NotifyFrame. Combo boxes, edits and
 * buttons update the record as they change, but the ticks of the row list stay in the control
 * until StoreRowChecks collects them. That has to happen before FillRowList rebuilds the list and
 * before the page is gone. FillZenpan loads the record from g_view beforehand.
 */
#include "options/general_page.h"
#include "options/dpi_follow.h"
#include "core/count_text.h"
#include "options/count_edit.h"
#include "res/language.h"
#include <commctrl.h>
#include <cwchar>
#include "core/view.h"
#include "options/page_placement.h"
#include "res/resource.h"

namespace {


const unsigned kCountMaximum = 65535;
const unsigned kCircMinimum = 1;
// Used both as the lower end of the spin's range and as the minimum given to ReadCountText, so
// arrows and typing share one limit.
const unsigned kUnitMinimum = 10;
const int kAngleOthers = 7;

// Guards the use of a row id as an index into showCheck; the ids come from showIchi and from the
// list items' lParam.
bool IsRowId(int rowId)
{
    return rowId >= 0 && rowId < kRowCount;
}

// Posted rather than sent, so the frame enables its Apply button only after the current message
// has been dealt with.
void NotifyFrame(HWND page)
{
    PostMessageW(GetParent(page), WM_APP_PAGE_CHANGED, 0, 0);
}

// Angle kinds outside 1 to 7 show as degrees.
int ShownAngleKind(int angleKind)
{
    return angleKind >= 1 && angleKind <= 7 ? angleKind : 0;
}

// Adds the strings first to last and selects one item (none when it is out of range).
void FillCombo(HWND page, int id, UINT first, UINT last, int selected)
{
    HWND combo = GetDlgItem(page, id);
    for (UINT s = first; s <= last; ++s) {
        wchar_t text[16] = L"";
        LoadLanguageString(s, text, 16);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The selected index when it is 0 to last. Otherwise (also with no selection) the combo is set to
// fallback, so that it shows what the record stores, and fallback is given.
unsigned ChosenIndex(HWND page, int id, unsigned last, unsigned fallback)
{
    // CB_GETCURSEL gives -1 for no selection; as unsigned that becomes 4294967295, so the one
    // comparison with last catches it too.
    const unsigned n = static_cast<unsigned>(SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0));
    if (n <= last) {
        return n;
    }
    SendDlgItemMessageW(page, id, CB_SETCURSEL, fallback, 0);
    return fallback;
}

// Sets focus and selection without touching the tick, because stateMask limits each change to one
// bit. The selection raises LVN_ITEMCHANGED, through which OnRowListChanged sets the Up and Down
// buttons.
void SelectRow(HWND list, int index)
{
    LVITEMW item = {};
    item.stateMask = LVIS_FOCUSED;
    item.state = LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
}

// modelRadio 0 leaves the marker check box usable, 1 the unit edit with its spin and label, so the
// two ways of giving the reference exclude each other.
void EnableReferenceControls(HWND page, unsigned modelRadio)
{
    EnableWindow(GetDlgItem(page, IDC_SHOW_MODEL), modelRadio == 0);
    EnableWindow(GetDlgItem(page, IDC_UNIT), modelRadio == 1);
    EnableWindow(GetDlgItem(page, IDC_UNIT_SPIN), modelRadio == 1);
    EnableWindow(GetDlgItem(page, IDC_UNIT_LABEL), modelRadio == 1);
}

const int kCountTextCapacity = 64;

// A keystroke (or paste, or up-down step) in a count edit: the field follows at once.
void OnCountChanged(HWND page, int id, unsigned& field, unsigned minimum)
{
    wchar_t text[kCountTextCapacity];
    ReadCountEdit(page, id, text, kCountTextCapacity);
    // ReadCountText gets the stored value beside the text and decides both what to store and
    // whether the edit must be rewritten while the user is still in it. Otherwise a difference
    // between text and record stays until OnCountLeft.
    const CCountEntry entry = ReadCountText(text, field, minimum, kCountMaximum, false);
    field = entry.value;
    if (entry.rewriteNow) {
        WriteCountEdit(page, id, field);
    }
}

// Leaving a count edit: it shows what the record holds.
void OnCountLeft(HWND page, int id, unsigned field)
{
    wchar_t text[kCountTextCapacity];
    ReadCountEdit(page, id, text, kCountTextCapacity);
    if (CountTextDiffers(text, field)) {
        WriteCountEdit(page, id, field);
    }
}

// Swaps the selected row with its neighbour; step is -1 for up and 1 for down. With no selection,
// or at either end, nothing happens. showIchi maps a position to a row id, while showCheck is
// indexed by row id, so a tick travels with its row: moving position 1 up turns showIchi 4, 2 into
// 2, 4 and leaves showCheck alone.
void MoveRow(HWND page, COptionZenpan& record, int step)
{
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    const int s = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const int target = s + step;
    if (s < 0 || target < 0 || target >= kRowCount) {
        return;
    }
    // Must come before FillRowList, which draws the ticks from the record: ticks made since the
    // last store would be lost.
    StoreRowChecks(page, record);
    const int moved = record.general.showIchi[s];
    record.general.showIchi[s] = record.general.showIchi[target];
    record.general.showIchi[target] = moved;
    FillRowList(page, record);
    // Rebuilding the list dropped the selection; restoring it at the new position lets repeated
    // clicks carry the same row on.
    SelectRow(list, target);
    // Reaching the first or last position disables the button just clicked, so the focus goes to
    // the list instead of staying on a disabled control.
    SetFocus(list);
    NotifyFrame(page);
}

void OnRowListChanged(HWND page, const NMLISTVIEW& change)
{
    if (!(change.uChanged & LVIF_STATE)) {
        return;
    }
    // The selection and the check box are told apart: a tick on the selected row is an edit too.
    if ((change.uNewState & LVIS_SELECTED) && change.iItem >= 0) {
        EnableWindow(GetDlgItem(page, IDC_ROW_UP), change.iItem != 0);
        EnableWindow(GetDlgItem(page, IDC_ROW_DOWN), change.iItem != kRowCount - 1);
    }
    // The exclusive or keeps only bits that changed: from unticked 0x1000 to ticked 0x2000 it
    // gives 0x3000, while a mere selection leaves the state image bits at zero. The visibility
    // test keeps the first filling of the list from counting as an edit.
    if (((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK)
        && IsWindowVisible(change.hdr.hwndFrom)) {
        NotifyFrame(page);
    }
}

// Each angle kind keeps its own number of decimals, so switching the unit and back restores the
// earlier choice.
void OnAngleDecimals(HWND page, COptionZenpan& record)
{
    switch (ShownAngleKind(record.general.angleKind)) {
    case 0:
        record.general.decimalDegree = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 5, 0));
        break;
    case 3:
        // The radian list starts one string later than the others, so index 0 stands for the
        // stored value 1. The fallback index 3 is stored as 4; UpdateAngleControls subtracts the 1
        // again.
        record.general.decimalRadian = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 6, 3)) + 1;
        break;
    case 4:
        record.general.decimalGrad = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 5, 0));
        break;
    case 5:
        record.general.decimalPercent = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 5, 0));
        break;
    case 6:
        record.general.decimalMil = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 5, 0));
        break;
    case 7:
        record.general.decimalOthers = static_cast<int>(ChosenIndex(page, IDC_ANGLE_DECIMALS, 5, 2));
        break;
    default:  // degrees and minutes (and seconds) have no decimals
        break;
    }
}

// The tip text of each control, as on the Points page; a spin's is its field's.
struct CGeneralTip {
    int control;
    int text;
};
const CGeneralTip kGeneralTips[] = {
    {IDC_ROW_LIST, IDS_TIP_GENERAL_FIRST + 0},       {IDC_ROW_UP, IDS_TIP_GENERAL_FIRST + 1},
    {IDC_ROW_DOWN, IDS_TIP_GENERAL_FIRST + 2},       {IDC_TEMAE, IDS_TIP_GENERAL_FIRST + 3},
    {IDC_DECIMAL_LENGTH, IDS_TIP_GENERAL_FIRST + 4}, {IDC_ANGLE_KIND, IDS_TIP_GENERAL_FIRST + 5},
    {IDC_CIRC, IDS_TIP_GENERAL_FIRST + 6},           {IDC_CIRC_SPIN, IDS_TIP_GENERAL_FIRST + 6},
    {IDC_ANGLE_DECIMALS, IDS_TIP_GENERAL_FIRST + 7}, {IDC_DECIMAL_SQUARE, IDS_TIP_GENERAL_FIRST + 8},
    {IDC_DECIMAL_RADIUS, IDS_TIP_GENERAL_FIRST + 9}, {IDC_MODEL_POINTS, IDS_TIP_GENERAL_FIRST + 10},
    {IDC_SHOW_MODEL, IDS_TIP_GENERAL_FIRST + 11},    {IDC_MODEL_NUMBER, IDS_TIP_GENERAL_FIRST + 12},
    {IDC_UNIT, IDS_TIP_GENERAL_FIRST + 13},          {IDC_UNIT_SPIN, IDS_TIP_GENERAL_FIRST + 13},
    {IDC_UNIT_NAME, IDS_TIP_GENERAL_FIRST + 14},
};

// TTN_GETDISPINFOW for a control of the page: its text in the program's language.
bool OnGeneralTipText(NMTTDISPINFOW& info)
{
    // With TTF_IDISHWND set, idFrom holds the window handle of the control rather than its id.
    const int id = (info.uFlags & TTF_IDISHWND) ? GetDlgCtrlID(reinterpret_cast<HWND>(info.hdr.idFrom))
                                                : static_cast<int>(info.hdr.idFrom);
    const int text = GeneralTipTextId(id);
    if (text == 0) {
        return false;
    }
    // Static because the tooltip reads the text through lpszText after this function has returned.
    // The next request overwrites it.
    static wchar_t buffer[256];
    buffer[0] = L'\0';
    LoadLanguageString(static_cast<UINT>(text), buffer, 256);
    info.hinst = nullptr;
    info.lpszText = buffer;
    return true;
}

// The one column takes the list's whole width, so that its texts have all the room there is at
// any scale.
void FitRowColumn(HWND page)
{
    // This width value makes the last column fill the list's remaining width, and the only column
    // is also the last.
    SendDlgItemMessageW(page, IDC_ROW_LIST, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
}

void OnInitDialog(HWND page, COptionZenpan& record)
{
    record.tooltip.Attach(page);

    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 100;    // until the rows are in: then the whole width of the list
    wchar_t columnText[32] = L"";
    LoadLanguageString(IDS_ROW_COLUMN, columnText, 32);
    column.pszText = columnText;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // The rows go in before the column is fitted, so that a scroll bar they bring is already taken
    // off the width, and before SelectRow, which needs an item 0.
    FillRowList(page, record);
    FitRowColumn(page);
    SelectRow(list, 0);

    FillCombo(page, IDC_DECIMAL_LENGTH, IDS_DECIMALS_FIRST, IDS_DECIMALS_FIRST + 5, record.general.decimalLength);
    FillCombo(page, IDC_ANGLE_KIND, IDS_ANGLE_UNIT_FIRST, IDS_ANGLE_UNIT_FIRST + 7, record.general.angleKind);
    UpdateAngleControls(record, page);
    SendDlgItemMessageW(page, IDC_CIRC_SPIN, UDM_SETRANGE32, kCircMinimum, kCountMaximum);
    SendDlgItemMessageW(page, IDC_CIRC, EM_LIMITTEXT, 6, 0);
    FillCombo(page, IDC_DECIMAL_SQUARE, IDS_DECIMALS_FIRST, IDS_DECIMALS_FIRST + 5, record.general.decimalSquare);
    FillCombo(page, IDC_DECIMAL_RADIUS, IDS_DECIMALS_FIRST, IDS_DECIMALS_FIRST + 5, record.general.decimalGaisetsuen);

    // Relies on IDC_MODEL_NUMBER being the id right after IDC_MODEL_POINTS. A modelRadio other
    // than 1 checks the first button.
    CheckRadioButton(page, IDC_MODEL_POINTS, IDC_MODEL_NUMBER,
                     IDC_MODEL_POINTS + (record.general.modelRadio == 1 ? 1 : 0));
    CheckDlgButton(page, IDC_SHOW_MODEL, record.showModel ? BST_CHECKED : BST_UNCHECKED);
    // Stepping stops at the smallest length, so the arrows never show a length that is not stored.
    SendDlgItemMessageW(page, IDC_UNIT_SPIN, UDM_SETRANGE32, kUnitMinimum, kCountMaximum);
    SendDlgItemMessageW(page, IDC_UNIT, EM_LIMITTEXT, 6, 0);
    SetDlgItemInt(page, IDC_UNIT, record.general.unit, FALSE);
    EnableReferenceControls(page, record.general.modelRadio);
    CheckDlgButton(page, IDC_TEMAE, record.general.temae ? BST_CHECKED : BST_UNCHECKED);
    // One less than the capacity leaves room for the terminating null when the text is read back
    // into unitName.
    SendDlgItemMessageW(page, IDC_UNIT_NAME, EM_LIMITTEXT, kUnitNameCapacity - 1, 0);
    SetDlgItemTextW(page, IDC_UNIT_NAME, record.general.unitName);
}

// A case that breaks out of the switch has handled an edit and reaches NotifyFrame at the end; a
// case that returns reports nothing from here.
INT_PTR OnCommand(HWND page, COptionZenpan& record, WORD id, WORD code)
{
    // Setting an edit's text from code can raise EN_CHANGE as well. While the page is being filled
    // it is not visible yet, so such changes are not taken for typing.
    const bool visible = IsWindowVisible(page) != FALSE;
    switch (id) {
    case IDC_DECIMAL_LENGTH:
        if (code != CBN_SELCHANGE) {
            return FALSE;
        }
        record.general.decimalLength = static_cast<int>(ChosenIndex(page, id, 5, 2));
        break;
    case IDC_ANGLE_KIND:
        if (code != CBN_SELCHANGE) {
            return FALSE;
        }
        record.general.angleKind = static_cast<int>(ChosenIndex(page, id, 7, 0));
        UpdateAngleControls(record, page);
        break;
    case IDC_ANGLE_DECIMALS:
        if (code != CBN_SELCHANGE) {
            return FALSE;
        }
        OnAngleDecimals(page, record);
        break;
    case IDC_CIRC:
        if (code == EN_KILLFOCUS) {
            // For the other angle kinds the edit shows a fixed text such as 400, which must not be
            // overwritten with circ.
            if (record.general.angleKind == kAngleOthers) {
                OnCountLeft(page, id, record.general.circ);
            }
            return TRUE;
        }
        if (code != EN_CHANGE || !visible) {
            return FALSE;
        }
        // Choosing an angle kind makes UpdateAngleControls write into this edit while the page is
        // visible. For kind 4 the text 400 would be read as a new circ without this test.
        if (record.general.angleKind == kAngleOthers) {
            OnCountChanged(page, id, record.general.circ, kCircMinimum);
        }
        break;
    case IDC_DECIMAL_SQUARE:
        if (code != CBN_SELCHANGE) {
            return FALSE;
        }
        record.general.decimalSquare = static_cast<int>(ChosenIndex(page, id, 5, 1));
        break;
    case IDC_DECIMAL_RADIUS:
        if (code != CBN_SELCHANGE) {
            return FALSE;
        }
        record.general.decimalGaisetsuen = static_cast<int>(ChosenIndex(page, id, 5, 1));
        break;
    case IDC_MODEL_POINTS:
    case IDC_MODEL_NUMBER:
        record.general.modelRadio = id == IDC_MODEL_NUMBER ? 1 : 0;
        EnableReferenceControls(page, record.general.modelRadio);
        break;
    case IDC_SHOW_MODEL:
        record.showModel = IsDlgButtonChecked(page, IDC_SHOW_MODEL) == BST_CHECKED;
        break;
    case IDC_UNIT:
        if (code == EN_KILLFOCUS) {
            OnCountLeft(page, id, record.general.unit);
            return TRUE;
        }
        if (code != EN_CHANGE || !visible) {
            return FALSE;
        }
        OnCountChanged(page, id, record.general.unit, kUnitMinimum);
        break;
    case IDC_UNIT_NAME:
        if (code != EN_CHANGE || !visible) {
            return FALSE;
        }
        GetDlgItemTextW(page, IDC_UNIT_NAME, record.general.unitName, kUnitNameCapacity);
        break;
    case IDC_ROW_UP:
        MoveRow(page, record, -1);
        return TRUE;
    case IDC_ROW_DOWN:
        MoveRow(page, record, 1);
        return TRUE;
    case IDC_TEMAE:
        record.general.temae = IsDlgButtonChecked(page, IDC_TEMAE) == BST_CHECKED;
        break;
    case IDM_SETTINGS_APPLY:
        // The frame sends this before it posts the apply command to its owner, so the ticks are in
        // the record by then. Returning without NotifyFrame matters: a posted notice would arrive
        // after the frame had disabled Apply and enable it again.
        StoreRowChecks(page, record);
        return TRUE;
    default:
        return FALSE;
    }
    NotifyFrame(page);
    return TRUE;
}

} // namespace

// The tooltip knows its slot number and g_tooltipSlot points back at it; slot 0 belongs to the
// settings frame. Since the global keeps the address of this member, the record must not move
// while the slot is in use.
COptionZenpan::COptionZenpan()
    : showModel(false)
{
    tooltip.slot = 1;
    g_tooltipSlot[1] = &tooltip;
}

COptionZenpan::~COptionZenpan()
{
}

// The record gets its own copy of general, so edits on the page do not change g_view. The flag of
// the first marker supplies showModel.
void FillZenpan(COptionZenpan& record)
{
    record.general = g_view.general;
    record.showModel = g_view.model[0].show;
}

int GeneralTipTextId(int controlId)
{
    for (const CGeneralTip& tip : kGeneralTips) {
        if (tip.control == controlId) {
            return tip.text;
        }
    }
    return 0;
}

// Handles nothing until g_optionZenpan exists. The record outlives the page window: the frame
// destroys the page on a tab change, and a new one is filled from the same record.
INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_optionZenpan) {
        return FALSE;
    }
    COptionZenpan& record = *g_optionZenpan;
    switch (message) {
    case WM_INITDIALOG:
        // lParam carries the tab control's handle, which the frame passes when it creates the
        // page.
        PlacePage(reinterpret_cast<HWND>(lParam), page);
        OnInitDialog(page, record);
        return TRUE;
    case WM_DESTROY:
        // A window gets WM_DESTROY before its children are destroyed, so the list can still be
        // read here. This saves the ticks when the tab is changed or the dialog closes.
        StoreRowChecks(page, record);
        record.tooltip.Detach();
        return TRUE;
    case WM_PAINT:
        PaintPage(page);
        return TRUE;
    case WM_SYSCOLORCHANGE:
        return TRUE;
    case WM_DPICHANGED_AFTERPARENT:
        // The settings dialog took a new scale: the list's column fills the scaled list again.
        FitRowColumn(page);
        return TRUE;
    case WM_NOTIFY: {
        // Both notification structures used below begin with an NMHDR, so the code can be read
        // first and lParam then cast to the fuller type.
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.code == TTN_GETDISPINFOW) {
            return OnGeneralTipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam)) ? TRUE : FALSE;
        }
        if (wParam == IDC_ROW_LIST && header.code == LVN_ITEMCHANGED) {
            OnRowListChanged(page, *reinterpret_cast<const NMLISTVIEW*>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        return OnCommand(page, record, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

// Rebuilds the list in showIchi order and keeps each row id in lParam, which lets StoreRowChecks
// match ticks to rows. An id out of range gets an empty, unticked line.
void FillRowList(HWND page, COptionZenpan& record)
{
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int i = 0; i < kRowCount; ++i) {
        const int rowId = record.general.showIchi[i];
        wchar_t text[64] = L"";
        if (IsRowId(rowId)) {
            LoadLanguageString(IDS_ROW_NAME_FIRST + rowId, text, 64);
        }
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = text;
        item.lParam = rowId;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // The ticks need a pass of their own: a list with LVS_EX_CHECKBOXES gives a new item the
    // unticked image. Image 1 is unticked, 2 ticked.
    for (int i = 0; i < kRowCount; ++i) {
        const int rowId = record.general.showIchi[i];
        const bool ticked = IsRowId(rowId) && record.general.showCheck[rowId];
        LVITEMW item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1);
        SendMessageW(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
    }
}

void StoreRowChecks(HWND page, COptionZenpan& record)
{
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    if (!list) {
        return;
    }
    for (int i = 0; i < kRowCount; ++i) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM | LVIF_STATE;
        item.iItem = i;
        item.stateMask = LVIS_STATEIMAGEMASK;
        if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
            continue;
        }
        const int rowId = static_cast<int>(item.lParam);
        if (IsRowId(rowId)) {
            // The tick is filed under the row id, not the position i. Any state image other than 1
            // counts as ticked.
            record.general.showCheck[rowId] = (item.state & LVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(1);
        }
    }
}

// Matches the decimals combo and the full-circle edit to the angle kind. The fixed texts are for
// display only: circ keeps its value and returns when kind 7 is chosen again.
void UpdateAngleControls(COptionZenpan& record, HWND page)
{
    HWND combo = GetDlgItem(page, IDC_ANGLE_DECIMALS);
    // FillCombo only appends, so the previous kind's items must go first. Kinds 1 and 2 then leave
    // the combo empty, and it is disabled below.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const int kind = ShownAngleKind(record.general.angleKind);
    const UINT first = IDS_DECIMALS_FIRST;
    switch (kind) {
    case 0:
        FillCombo(page, IDC_ANGLE_DECIMALS, first, first + 5, record.general.decimalDegree);
        SetDlgItemTextW(page, IDC_CIRC, L"360");
        break;
    case 1:
    case 2:
        SetDlgItemTextW(page, IDC_CIRC, L"360");
        break;
    case 3: {
        // Seven strings from first + 1 on: a stored 4 selects index 3.
        FillCombo(page, IDC_ANGLE_DECIMALS, first + 1, first + 7, record.general.decimalRadian - 1);
        wchar_t twoPi[8] = L"";
        LoadLanguageString(IDS_TWO_PI, twoPi, 8);
        SetDlgItemTextW(page, IDC_CIRC, twoPi);
        break;
    }
    case 4:
        FillCombo(page, IDC_ANGLE_DECIMALS, first, first + 5, record.general.decimalGrad);
        SetDlgItemTextW(page, IDC_CIRC, L"400");
        break;
    case 5:
        FillCombo(page, IDC_ANGLE_DECIMALS, first, first + 5, record.general.decimalPercent);
        SetDlgItemTextW(page, IDC_CIRC, L"100");
        break;
    case 6:
        FillCombo(page, IDC_ANGLE_DECIMALS, first, first + 5, record.general.decimalMil);
        SetDlgItemTextW(page, IDC_CIRC, L"6400");
        break;
    default:
        FillCombo(page, IDC_ANGLE_DECIMALS, first, first + 5, record.general.decimalOthers);
        SetDlgItemInt(page, IDC_CIRC, record.general.circ, FALSE);
        break;
    }
    const bool hasDecimals = kind != 1 && kind != 2;
    EnableWindow(combo, hasDecimals);
    EnableWindow(GetDlgItem(page, IDC_ANGLE_DECIMALS_LABEL), hasDecimals);
    // Only kind 7 lets the user type a full circle or step it with the arrows.
    SendDlgItemMessageW(page, IDC_CIRC, EM_SETREADONLY, kind != kAngleOthers, 0);
    EnableWindow(GetDlgItem(page, IDC_CIRC_SPIN), kind == kAngleOthers);
}
