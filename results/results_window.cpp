#include "results/results_window.h"
#include <commctrl.h>
#include <commdlg.h>
#include "results/record_note.h"
#include "results/results_store.h"
#include "core/dpi_scale.h"
#include "core/results_file.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "screen/clipboard.h"
#include "screen/monitor_list.h"
#include "options/beside_panel.h"
#include "options/dpi_follow.h"
#include "options/text_fit.h"
#include "res/language.h"
#include "res/system_library.h"
#include "screen/wine_check.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"
#include "settings/safe_file.h"

HWND g_hResults = nullptr;

namespace {

// Posted to the results window after a record: the list takes the new row when the command is done.
const UINT WM_APP_RESULTS_ADDED = WM_APP + 0x130;
// A window manager (Wine's windows on a Linux desktop) gives a newly shown window the focus even
// when it is shown without activation; Windows does not. Under Wine the window that opens without
// taking the keys refuses the activation until this timer, or until it is clicked.
const UINT_PTR kQuietTimer = 1;
const UINT kQuietMs = 1500;

void EndQuietOpening(HWND dialog)
{
    KillTimer(dialog, kQuietTimer);
    const LONG_PTR ex = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
    if (ex & WS_EX_NOACTIVATE) {
        SetWindowLongPtrW(dialog, GWL_EXSTYLE, ex & ~static_cast<LONG_PTR>(WS_EX_NOACTIVATE));
    }
}

bool g_openedOnce = false;
// The row whose note is being edited in place, or -1.
int g_editRow = -1;
const int kNoteLimit = 1000;

// The list shows the note in its first column, which is the one a list view edits in place,
// and moves it to third place on the screen: number, time, note, figures...
int TableColumn(int listColumn)
{
    if (listColumn == 0) {
        return kColumnNote;
    }
    if (listColumn <= kColumnNote) {
        return listColumn - 1;
    }
    return listColumn;
}

int ListColumn(int tableColumn)
{
    if (tableColumn == kColumnNote) {
        return 0;
    }
    if (tableColumn < kColumnNote) {
        return tableColumn + 1;
    }
    return tableColumn;
}

HWND List()
{
    return g_hResults ? GetDlgItem(g_hResults, IDC_RESULTS_LIST) : nullptr;
}

std::wstring LanguageText(UINT id)
{
    wchar_t text[512] = L"";
    LoadLanguageString(id, text, 512);
    return text;
}

// Room beside a column's text, at 96 dpi: the header's and the cells' margins.
const int kColumnPadding = 16;
// Columns whose width the user changed while the window is open (by the list's column index).
bool g_widthChanged[kResultColumnCount] = {};

// The width of a column the user has not set: its header or its typical widest cell, whichever is
// wider, measured in the list's own font, with the margins.
int MeasuredColumnWidth(HWND list, int table, const wchar_t* name)
{
    int widest = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(name)));
    const std::wstring sample = ResultColumnSample(table);
    if (!sample.empty()) {
        const int cell = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(sample.c_str())));
        widest = cell > widest ? cell : widest;
    }
    return widest + DialogPixels(g_hResults, kColumnPadding);
}

std::wstring ColumnName(int table)
{
    wchar_t name[64] = L"";
    LoadLanguageString(IDS_RESULT_COLUMN_FIRST + table, name, 64);
    return name;
}

// The columns the user has not set take their measured widths (again after a change of scale).
void MeasureColumns(HWND list)
{
    for (int listColumn = 0; listColumn < kResultColumnCount; ++listColumn) {
        const int table = TableColumn(listColumn);
        if (g_resultColumnWidths[table] == kAutoColumnWidth && !g_widthChanged[listColumn]) {
            SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(listColumn),
                         MeasuredColumnWidth(list, table, ColumnName(table).c_str()));
        }
    }
}

void AddColumns(HWND list)
{
    for (int listColumn = 0; listColumn < kResultColumnCount; ++listColumn) {
        const int table = TableColumn(listColumn);
        g_widthChanged[listColumn] = false;
        std::wstring name = ColumnName(table);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = table == kColumnNote || table == kColumnTime || table == kColumnUnit ||
                             table == kColumnAngleUnit || table == kColumnCalibration
                         ? LVCFMT_LEFT
                         : LVCFMT_RIGHT;
        if (listColumn == 0) {
            column.fmt = LVCFMT_LEFT;    // the first column is always left aligned
        }
        column.pszText = &name[0];
        const int set = g_resultColumnWidths[table];
        column.cx = set == kAutoColumnWidth ? MeasuredColumnWidth(list, table, name.c_str()) : DialogPixels(g_hResults, set);
        column.iSubItem = listColumn;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(listColumn), reinterpret_cast<LPARAM>(&column));
    }
    int order[kResultColumnCount];
    for (int table = 0; table < kResultColumnCount; ++table) {
        order[table] = ListColumn(table);
    }
    SendMessageW(list, LVM_SETCOLUMNORDERARRAY, kResultColumnCount, reinterpret_cast<LPARAM>(order));
}

// A column's divider dragged or double-clicked in the list's header: the user set its width.
bool NoteWidthSet(HWND dialog, const NMHDR* header)
{
    const bool track = header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA ||
                       header->code == HDN_DIVIDERDBLCLICKW || header->code == HDN_DIVIDERDBLCLICKA;
    HWND list = GetDlgItem(dialog, IDC_RESULTS_LIST);
    if (!track || !list || (header->hwndFrom != list && header->hwndFrom != ListView_GetHeader(list))) {
        return false;
    }
    const int item = reinterpret_cast<const NMHEADERW*>(header)->iItem;
    if (item >= 0 && item < kResultColumnCount) {
        g_widthChanged[item] = true;
    }
    return true;
}

// The widths the user set are kept, at 96 dpi; the others stay measured.
void KeepColumnWidths()
{
    HWND list = List();
    if (!list) {
        return;
    }
    // The scale the window's layout is at now (the one it noted, followed on every change).
    const int dpi = DialogPixels(g_hResults, kBaseDpi);
    for (int listColumn = 0; listColumn < kResultColumnCount; ++listColumn) {
        const int table = TableColumn(listColumn);
        if (g_resultColumnWidths[table] == kAutoColumnWidth && !g_widthChanged[listColumn]) {
            continue;
        }
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(listColumn), 0));
        g_resultColumnWidths[table] = ScaleByDpi(width, kBaseDpi, dpi);
    }
}

void ShowRowCount(bool scrollToEnd)
{
    HWND list = List();
    if (!list) {
        return;
    }
    // Only the rows that change are painted again.
    SendMessageW(list, LVM_SETITEMCOUNT, g_results.size(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (scrollToEnd && !g_results.empty()) {
        SendMessageW(list, LVM_ENSUREVISIBLE, g_results.size() - 1, FALSE);
    }
}

// A new row is the sign of its record: it alone is selected, focused and in view.
void ShowNewRow()
{
    HWND list = List();
    ShowRowCount(true);
    if (!list || g_results.empty()) {
        return;
    }
    const int last = static_cast<int>(g_results.size()) - 1;
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW row = {};
    row.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&row));
    SendMessageW(list, LVM_SETSELECTIONMARK, 0, last);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(last), FALSE);
}

// Ctrl+M, as the panel's accelerator has it.
bool IsRecordKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == 'M' && GetKeyState(VK_CONTROL) < 0 &&
           GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// The buttons along the bottom, from the right.
const int kButtons[] = {IDCANCEL, IDC_RESULTS_CLEAR, IDC_RESULTS_DELETE, IDC_RESULTS_SAVE, IDC_RESULTS_COPY};
// 96-dpi pixels: around a button's text, between buttons, the least of the list and the status line.
const int kButtonMargin = 4;
const int kLeastListHeight = 60;
const int kLeastStatusWidth = 40;

struct CResultsLayout {
    int margin;
    int gap;
    int buttonsWidth;    // every button and the gaps between them
    int buttonHeight;
};

// Each button as wide as its text needs (in the font it is drawn with), and never narrower than
// the template made it; the margins are those of the template at the window's scale.
CResultsLayout SizeButtons(HWND dialog)
{
    CResultsLayout layout = {};
    RECT listRect;
    GetWindowRect(GetDlgItem(dialog, IDC_RESULTS_LIST), &listRect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&listRect), 2);
    layout.margin = listRect.left;
    layout.gap = layout.margin / 2 > 2 ? layout.margin / 2 : 2;
    for (int id : kButtons) {
        HWND button = GetDlgItem(dialog, id);
        RECT r;
        GetWindowRect(button, &r);
        int width = r.right - r.left;
        const int need = ButtonWidthForText(button, DialogPixels(dialog, kButtonMargin));
        if (need > width) {
            width = need;
            SetWindowPos(button, nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        layout.buttonsWidth += width + (layout.buttonsWidth > 0 ? layout.gap : 0);
        layout.buttonHeight = r.bottom - r.top;
    }
    return layout;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

// The height of a text wrapped as a static control with SS_EDITCONTROL wraps it, in its font.
int TextHeight(HWND control, const wchar_t* text, int width)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, width > 1 ? width : 1, 0};
    DrawTextW(dc, *text ? text : L"Ag", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return r.bottom - r.top;
}

// The list fills the window above a row of buttons on the right and the status line on the left.
// Every control is painted again: a resize moves them all.
void LayOut(HWND dialog)
{
    const CResultsLayout layout = SizeButtons(dialog);
    const int margin = layout.margin;
    const int gap = layout.gap;
    RECT client;
    GetClientRect(dialog, &client);
    int right = client.right - margin;
    const int buttonTop = client.bottom - margin - layout.buttonHeight;
    int leftmost = right;
    for (int id : kButtons) {
        HWND button = GetDlgItem(dialog, id);
        RECT r;
        GetWindowRect(button, &r);
        const int w = r.right - r.left;
        SetWindowPos(button, nullptr, right - w, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        leftmost = right - w;
        right -= w + gap;
    }
    // The status line beside the buttons while its text fits there on one line, else on a row of
    // its own above them, as high as its wrapped text needs.
    HWND status = GetDlgItem(dialog, IDC_RESULTS_STATUS);
    const int oneLine = TextHeight(status, L"Ag", 1000);
    const int besideWidth = leftmost - gap - margin;
    const int wholeWidth = client.right - 2 * margin;
    int listBottom = buttonTop - margin;
    if (besideWidth > 0 && TextHeight(status, WindowText(status).c_str(), besideWidth) <= oneLine) {
        SetWindowPos(status, nullptr, margin, buttonTop + (layout.buttonHeight - oneLine) / 2,
                     besideWidth, oneLine, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const int width = wholeWidth > 0 ? wholeWidth : 0;
        const int height = TextHeight(status, WindowText(status).c_str(), width);
        const int top = buttonTop - gap - height;
        SetWindowPos(status, nullptr, margin, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        listBottom = top - gap;
    }
    const int listHeight = listBottom - margin;
    SetWindowPos(GetDlgItem(dialog, IDC_RESULTS_LIST), nullptr, margin, margin, client.right - 2 * margin,
                 listHeight > 0 ? listHeight : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The least window: every button beside a short status line, and a few rows of the list.
POINT LeastWindowSize(HWND dialog)
{
    const CResultsLayout layout = SizeButtons(dialog);
    RECT least = {0, 0,
                  2 * layout.margin + DialogPixels(dialog, kLeastStatusWidth) + layout.gap + layout.buttonsWidth,
                  3 * layout.margin + DialogPixels(dialog, kLeastListHeight) + layout.buttonHeight};
    AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const POINT size = {least.right - least.left, least.bottom - least.top};
    return size;
}

void FillDisplayInfo(NMLVDISPINFOW& info)
{
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || static_cast<size_t>(item.iItem) >= g_results.size() ||
        item.iSubItem < 0 || item.iSubItem >= kResultColumnCount || !item.pszText || item.cchTextMax <= 0) {
        return;
    }
    const std::wstring text = ResultRowField(g_results[static_cast<size_t>(item.iItem)], TableColumn(item.iSubItem));
    wcsncpy_s(item.pszText, static_cast<size_t>(item.cchTextMax), text.c_str(), _TRUNCATE);
}

void AskAndSave(HWND dialog)
{
    wchar_t title[128] = L"";
    GetDlgItemTextW(dialog, IDC_RESULTS_SAVE, title, 128);
    SaveResultsElsewhere(dialog, title);
}

void AskAndClear(HWND dialog)
{
    if (g_results.empty()) {
        return;
    }
    const std::wstring question = LanguageText(IDS_CLEAR_QUESTION);
    if (MessageBoxW(dialog, question.c_str(), g_productName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        ClearResults();
    }
}

void ActivateRow(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < g_results.size() && g_hPanel) {
        RestoreResultRow(g_hPanel, index);
    }
}

INT_PTR OnNotify(HWND dialog, NMHDR* header)
{
    // The header's notes come through the list, from either (as the list view passes them on).
    if (NoteWidthSet(dialog, header)) {
        return FALSE;
    }
    if (header->idFrom != IDC_RESULTS_LIST) {
        return FALSE;
    }
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
        return TRUE;
    case LVN_BEGINLABELEDITW: {
        HWND edit = reinterpret_cast<HWND>(SendMessageW(header->hwndFrom, LVM_GETEDITCONTROL, 0, 0));
        if (edit) {
            SendMessageW(edit, EM_LIMITTEXT, kNoteLimit, 0);
        }
        g_editRow = reinterpret_cast<NMLVDISPINFOW*>(header)->item.iItem;
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, FALSE);
        return TRUE;
    }
    case LVN_ENDLABELEDITW: {
        const NMLVDISPINFOW& info = *reinterpret_cast<NMLVDISPINFOW*>(header);
        const int index = info.item.iItem;
        g_editRow = -1;
        if (info.item.pszText && index >= 0 && static_cast<size_t>(index) < g_results.size()) {
            g_results[static_cast<size_t>(index)].note = info.item.pszText;
            ResultsChanged();
        }
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case LVN_KEYDOWN: {
        const NMLVKEYDOWN& key = *reinterpret_cast<NMLVKEYDOWN*>(header);
        if (key.wVKey == VK_DELETE) {
            DeleteSelectedResults();
        } else if (key.wVKey == 'C' && GetKeyState(VK_CONTROL) < 0) {
            CopyResults();
        } else if (key.wVKey == 'A' && GetKeyState(VK_CONTROL) < 0) {
            LVITEMW all = {};
            all.stateMask = LVIS_SELECTED;
            all.state = LVIS_SELECTED;
            SendMessageW(header->hwndFrom, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
        } else if (key.wVKey == VK_F2) {
            const int focused = static_cast<int>(SendMessageW(header->hwndFrom, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
            if (focused >= 0) {
                SendMessageW(header->hwndFrom, LVM_EDITLABELW, static_cast<WPARAM>(focused), 0);
            }
        }
        return TRUE;
    }
    case LVN_ITEMACTIVATE:
        ActivateRow(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK ResultsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        g_hResults = dialog;
        NoteDialogDpi(dialog);
        HWND list = GetDlgItem(dialog, IDC_RESULTS_LIST);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                     LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        AddColumns(list);
        ShowRowCount(true);
        ShowResultsSaveState();
        LayOut(dialog);
        // No focus yet: a control given the focus would activate the window, which opens
        // without taking the keys after a record. Activated, it gives its first control the focus.
        return FALSE;
    }
    case WM_SIZE:
        LayOut(dialog);
        return TRUE;
    case WM_GETMINMAXINFO: {
        // Sent before WM_INITDIALOG too, when the controls are not there yet.
        if (GetDlgItem(dialog, IDC_RESULTS_LIST)) {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = LeastWindowSize(dialog);
        }
        return TRUE;
    }
    case WM_DPICHANGED:
        FollowDpiChange(dialog, wParam, lParam);
        MeasureColumns(GetDlgItem(dialog, IDC_RESULTS_LIST));
        LayOut(dialog);
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(dialog, reinterpret_cast<NMHDR*>(lParam));
    case WM_APP_RESULTS_ADDED:
        ShowNewRow();
        return TRUE;
    case WM_TIMER:
        if (wParam == kQuietTimer) {
            EndQuietOpening(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        // A click wants the window: it takes the activation at once.
        if (GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_NOACTIVATE) {
            EndQuietOpening(dialog);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, MA_ACTIVATE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // Enter in the list: the focused row, as a double click.
            if (GetFocus() == GetDlgItem(dialog, IDC_RESULTS_LIST)) {
                ActivateRow(static_cast<int>(SendDlgItemMessageW(dialog, IDC_RESULTS_LIST, LVM_GETNEXTITEM,
                                                                 static_cast<WPARAM>(-1), LVNI_FOCUSED)));
            }
            return TRUE;
        case IDCANCEL:
            CloseResults();
            return TRUE;
        case IDC_RESULTS_COPY:
            CopyResults();
            return TRUE;
        case IDC_RESULTS_SAVE:
            AskAndSave(dialog);
            return TRUE;
        case IDC_RESULTS_DELETE:
            DeleteSelectedResults();
            return TRUE;
        case IDC_RESULTS_CLEAR:
            AskAndClear(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        ForgetDialogDpi(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

HWND OpenResults(HWND owner, bool activate)
{
    g_openedOnce = true;
    if (!g_hResults) {
        CreateLanguageDialog(IDD_RESULTS, owner, ResultsDlgProc, 0);
        if (!g_hResults) {
            return nullptr;
        }
        MoveBesideOwner(g_hResults, owner);
    }
    if (activate) {
        EndQuietOpening(g_hResults);
        ShowWindow(g_hResults, IsIconic(g_hResults) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(g_hResults);
    } else if (!IsWindowVisible(g_hResults)) {
        if (RunningUnderWine()) {
            SetWindowLongPtrW(g_hResults, GWL_EXSTYLE, GetWindowLongPtrW(g_hResults, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
            SetTimer(g_hResults, kQuietTimer, kQuietMs, nullptr);
        }
        ShowWindow(g_hResults, SW_SHOWNOACTIVATE);
    }
    return g_hResults;
}

void CloseResults()
{
    if (!g_hResults) {
        return;
    }
    CommitNoteEdit();
    KeepColumnWidths();
    HWND window = g_hResults;
    DestroyWindow(window);
    g_hResults = nullptr;
}

void ResultsRowAdded(HWND panel)
{
    if (!g_hResults) {
        if (!g_openedOnce) {
            OpenResults(panel, false);
            ShowNewRow();
        } else {
            ShowRecordNote(panel, g_results.size());
        }
        return;
    }
    if (!IsWindowVisible(g_hResults) || IsIconic(g_hResults)) {
        ShowRecordNote(panel, g_results.size());
    }
    PostMessageW(g_hResults, WM_APP_RESULTS_ADDED, 0, 0);
}

void CommitNoteEdit()
{
    HWND list = List();
    HWND edit = list ? reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) : nullptr;
    const int row = g_editRow;
    if (!edit || row < 0 || static_cast<size_t>(row) >= g_results.size()) {
        return;
    }
    std::vector<wchar_t> text(kNoteLimit + 1, L'\0');
    GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    // The edit ends without a word of its own: the note is taken here.
    g_editRow = -1;
    SendMessageW(list, LVM_CANCELEDITLABEL, 0, 0);
    if (g_results[static_cast<size_t>(row)].note != text.data()) {
        g_results[static_cast<size_t>(row)].note = text.data();
        ResultsChanged();
        SendMessageW(list, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
    }
}

std::wstring ResultsStateText()
{
    const CResultsProblem problem = ResultsFileProblem();
    if (problem.kind == kResultsFileUnwritable) {
        return LanguageTextWith(IDS_RESULTS_NOT_SAVED, {problem.path, SystemErrorText(problem.error)});
    }
    if (problem.kind == kResultsFileUnreadable) {
        return LanguageTextWith(IDS_RESULTS_NOT_READ, {problem.path, SystemErrorText(problem.error)});
    }
    if (UnreadableResultRows() > 0) {
        return LanguageTextWith(IDS_UNREADABLE_ROWS, {std::to_wstring(UnreadableResultRows())});
    }
    return std::wstring();
}

void ShowResultsSaveState()
{
    if (!g_hResults) {
        return;
    }
    const std::wstring text = ResultsStateText();
    HWND status = GetDlgItem(g_hResults, IDC_RESULTS_STATUS);
    if (WindowText(status) != text) {
        SetWindowTextW(status, text.c_str());
        LayOut(g_hResults);
    }
}

void ShowResultRows()
{
    ShowRowCount(false);
    if (List()) {
        InvalidateRect(List(), nullptr, TRUE);
    }
}

bool HandleResultsMessage(MSG& msg)
{
    if (!g_hResults || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        return false;
    }
    if (msg.hwnd != g_hResults && !IsChild(g_hResults, msg.hwnd)) {
        return false;
    }
    // Ctrl+M records here as on the panel, also from the list or a note being edited.
    if (IsRecordKey(msg) && g_hPanel) {
        SendMessageW(g_hPanel, WM_COMMAND, IDM_RECORD, 0);
        return true;
    }
    return IsDialogMessageW(g_hResults, &msg) != FALSE;
}

std::vector<int> SelectedResultRows()
{
    std::vector<int> rows;
    HWND list = List();
    if (!list) {
        return rows;
    }
    int index = -1;
    while ((index = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(index), LVNI_SELECTED))) >= 0) {
        if (static_cast<size_t>(index) >= g_results.size()) {
            break;
        }
        rows.push_back(index);
    }
    return rows;
}

std::wstring ResultsCopyText()
{
    const std::vector<int> selected = SelectedResultRows();
    if (selected.empty()) {
        return ResultsTabText(g_results);
    }
    std::vector<CResultRow> rows;
    for (int index : selected) {
        rows.push_back(g_results[static_cast<size_t>(index)]);
    }
    return ResultsTabText(rows);
}

bool CopyResults()
{
    if (PutTextOnClipboard(g_hResults, ResultsCopyText())) {
        return true;
    }
    MessageBeep(MB_ICONWARNING);
    return false;
}

void DeleteSelectedResults()
{
    const std::vector<int> selected = SelectedResultRows();
    if (selected.empty()) {
        return;
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        g_results.erase(g_results.begin() + *it);
    }
    HWND list = List();
    LVITEMW none = {};
    none.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    ShowRowCount(false);
    InvalidateRect(list, nullptr, TRUE);
    ResultsChanged();
}

void ClearResults()
{
    g_results.clear();
    ShowRowCount(false);
    if (List()) {
        InvalidateRect(List(), nullptr, TRUE);
    }
    ResultsChanged();
}

bool SaveResultsAs(const wchar_t* path)
{
    const std::string bytes = ResultsCsvBytes(g_results);
    return WriteFileReplacing(path, bytes.data(), bytes.size());
}

bool SaveResultsElsewhere(HWND owner, const wchar_t* command)
{
    const SaveFileNameFn getSaveFileName = SystemSaveFileName();
    if (!getSaveFileName) {
        MessageBeep(MB_ICONWARNING);
        return false;
    }
    std::wstring filter = LanguageText(IDS_CSV_FILTER);
    for (wchar_t& ch : filter) {
        if (ch == L'|') {
            ch = L'\0';
        }
    }
    filter += L'\0';
    // The command's text without its access key and dots.
    std::wstring caption;
    for (const wchar_t* p = command; *p; ++p) {
        if (*p == L'&') {
            continue;
        }
        if (*p == L'(' && p[1] == L'&') {
            while (*p && *p != L')') {
                ++p;
            }
            if (!*p) {
                break;
            }
            continue;
        }
        caption += *p;
    }
    while (!caption.empty() && caption.back() == L'.') {
        caption.pop_back();
    }
    std::vector<wchar_t> file(kIniPathCapacity, L'\0');
    wcscpy_s(file.data(), file.size(), L"results.csv");
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = caption.c_str();
    ofn.lpstrDefExt = L"csv";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
    // The dialog's own buttons in the interface language, where the system has it.
    const LANGID before = GetThreadUILanguage();
    SetThreadUILanguage(CurrentLanguage());
    const BOOL chosen = getSaveFileName(&ofn);
    SetThreadUILanguage(before);
    if (!chosen) {
        return false;
    }
    if (SaveResultsAs(file.data())) {
        return true;
    }
    const std::wstring text = LanguageTextWith(IDS_EXPORT_FAILED, {file.data(), SystemErrorText(GetLastError())});
    MessageBoxW(owner, text.c_str(), g_productName, MB_OK | MB_ICONWARNING);
    return false;
}

void RestoreResultRow(HWND panel, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_results.size()) {
        return;
    }
    const CResultRow& row = g_results[static_cast<size_t>(index)];
    const CMeasureInput in = RowMeasureInput(row, MeasureInputNow());
    const CMonitorList& desktop = Monitors();
    const auto place = [&](CTen& ten, CPoint32 p) {
        ten.pointX = p.x;
        ten.pointY = p.y;
        if (!IsOnDesktop(desktop, p.x, p.y)) {
            ten.ClampToArea(NearestFrameArea(desktop, p.x, p.y, g_view.general.temae));
        }
        // In the shape of the scale of the monitor it comes back on.
        PlaceOnPoint(ten);
    };
    for (int i = 0; i < 3; ++i) {
        place(g_view.vertex[i], in.vertex[i]);
    }
    if (in.referenceOnScreen && row.referenceOnScreen) {
        place(g_view.model[0], in.model[0]);
        place(g_view.model[1], in.model[1]);
    }
    if (g_view.scale != in.scale) {
        g_view.scale = in.scale;
        SetDlgItemInt(panel, IDC_REFERENCE, g_view.scale, FALSE);
    }
    SendMessageW(panel, WM_APP_UPDATE, 0, 0);
}

void ForgetResultsWindow()
{
    g_openedOnce = false;
}

namespace {

void OpenForRowsAtStake(HWND panel)
{
    OpenResults(panel, false);
}

const CResultsListener kWindowListener = {ResultsRowAdded, ShowResultRows, ShowResultsSaveState, OpenForRowsAtStake};

} // namespace

void FollowResultsStore()
{
    ListenToResults(&kWindowListener);
}
