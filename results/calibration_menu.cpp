/*
 * Keeps the saved calibrations in g_calibrations, the panel's submenu and two dialogs in step.
 * KeepCurrentCalibration, RenameCalibration and DeleteCalibration check their input, change the
 * list and then call Changed, which saves the settings and rebuilds the submenu. The dialog
 * procedures hold the panel's handle in DWLP_USER and go through these functions instead of
 * changing the list themselves. A position in g_calibrations serves as list box index and as
 * offset from IDM_CALIBRATION_FIRST, so both must be refilled after a change.
 */
#include "results/calibration_menu.h"
#include <string>
#include "settings/settings_saver.h"
#include "marker/visibility.h"
#include "core/calibration.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/calibration_profile.h"

namespace {

// RefreshCalibrationMenu leaves the items before this position alone and rebuilds those from it
// on.
const int kFixedItems = 2;    // save, manage

// A single & in a menu item marks the access key and is not shown, so each one is doubled: "A & B"
// becomes "A && B".
std::wstring MenuText(const wchar_t* name)
{
    std::wstring text;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p == L'&') {
            text += L'&';
        }
        text += *p;
    }
    return text;
}

// Null gives an empty string, and so does text of nothing but spaces and tabs; UsableName then
// refuses it.
std::wstring Trimmed(const wchar_t* text)
{
    std::wstring s = text ? text : L"";
    while (!s.empty() && (s.front() == L' ' || s.front() == L'\t')) {
        s.erase(0, 1);
    }
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t')) {
        s.pop_back();
    }
    return s;
}

// The capacity counts the ending zero, so a name has at most kCalibrationNameCapacity - 1
// characters.
bool UsableName(const std::wstring& name)
{
    return !name.empty() && name.size() < kCalibrationNameCapacity;
}

// The comparison is exact: "Lens" and "lens" are two names. Without a match the result is -1.
int IndexOfName(const std::wstring& name)
{
    for (size_t i = 0; i < g_calibrations.size(); ++i) {
        if (name == g_calibrations[i].name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Comes after the change to g_calibrations, since the submenu is rebuilt from the list as it is
// then.
void Changed(HWND panel)
{
    // Saved at once with everything else: the user asked for it.
    SaveSettingsNow(panel, true);
    RefreshCalibrationMenu(panel);
}

std::wstring LanguageText(UINT id)
{
    wchar_t text[512] = L"";
    LoadLanguageString(id, text, 512);
    return text;
}

// A refused name, a replacement not confirmed or a full list returns before EndDialog, so the
// dialog stays open with the text typed.
INT_PTR CALLBACK SaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The panel comes in lParam with this message alone; WM_COMMAND has to find it in
        // DWLP_USER.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_NAME, EM_LIMITTEXT, kCalibrationNameCapacity - 1, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            wchar_t name[kCalibrationNameCapacity] = L"";
            GetDlgItemTextW(dialog, IDC_CALIBRATION_NAME, name, kCalibrationNameCapacity);
            const std::wstring trimmed = Trimmed(name);
            if (!UsableName(trimmed)) {
                MessageBeep(MB_ICONWARNING);
                return TRUE;
            }
            HWND panel = reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, DWLP_USER));
            // The limit is tested for new names alone: replacing does not lengthen the list, so it
            // still works when the list is full.
            if (IndexOfName(trimmed) >= 0) {
                wchar_t question[512];
                swprintf_s(question, 512, LanguageText(IDS_CALIBRATION_NAME_USED).c_str(), trimmed.c_str());
                if (MessageBoxW(dialog, question, g_productName, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                    return TRUE;
                }
            } else if (g_calibrations.size() >= kCalibrationLimit) {
                MessageBoxW(dialog, LanguageText(IDS_CALIBRATION_FULL).c_str(), g_productName, MB_OK | MB_ICONWARNING);
                return TRUE;
            }
            KeepCurrentCalibration(panel, trimmed.c_str());
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Refills the list box and shows the selected name for editing. A selection past the end falls
// back to the last entry: after deleting index 2 of three, two remain and 2 becomes 1. With none
// left, 0 becomes -1, which clears the selection, empties the field and disables both buttons.
void FillNames(HWND dialog, int select)
{
    HWND list = GetDlgItem(dialog, IDC_CALIBRATION_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const CCalibration& c : g_calibrations) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
    }
    if (select >= static_cast<int>(g_calibrations.size())) {
        select = static_cast<int>(g_calibrations.size()) - 1;
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    SetDlgItemTextW(dialog, IDC_CALIBRATION_NEW_NAME,
                    select >= 0 ? g_calibrations[static_cast<size_t>(select)].name : L"");
    const bool any = select >= 0;
    EnableWindow(GetDlgItem(dialog, IDC_CALIBRATION_RENAME), any);
    EnableWindow(GetDlgItem(dialog, IDC_CALIBRATION_DELETE), any);
}

// With nothing selected this is LB_ERR, which is -1; renaming and deleting refuse it as out of
// range.
int ChosenName(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessageW(dialog, IDC_CALIBRATION_LIST, LB_GETCURSEL, 0, 0));
}

// The note under the list on the entries of the settings file that are not used, as tall as its
// text; without any, the dialog ends above it.
void ShowSkipped(HWND dialog)
{
    HWND note = GetDlgItem(dialog, IDC_CALIBRATION_SKIPPED);
    if (!note) {
        return;
    }
    const std::wstring text = SkippedCalibrationsText(g_calibrationSkips);
    SetWindowTextW(note, text.c_str());
    RECT noteRect;
    RECT close;
    RECT window;
    GetWindowRect(note, &noteRect);
    GetWindowRect(GetDlgItem(dialog, IDCANCEL), &close);
    GetWindowRect(dialog, &window);
    // Without text the dialog loses the stretch between the bottom of the IDCANCEL button and that
    // of the note: bottoms at 300 and 360 cut 60, and the margin once under the note is now under
    // the button.
    int cut = noteRect.bottom - close.bottom;
    if (text.empty()) {
        ShowWindow(note, SW_HIDE);
    } else {
        RECT needed = {0, 0, noteRect.right - noteRect.left, 0};
        HDC dc = GetDC(note);
        // A window's DC starts with the system font, so the note's own font is selected before
        // measuring. DT_CALCRECT draws nothing; it sets the height the text takes at the note's
        // width.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(note, WM_GETFONT, 0, 0)));
        DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(note, dc);
        const int height = needed.bottom - needed.top;
        // The note is made smaller but not larger; text that fills it leaves the layout as it is.
        if (height >= noteRect.bottom - noteRect.top) {
            return;
        }
        // A note 80 high whose text needs 30 gives up 50, and the dialog shrinks by the same 50.
        cut = noteRect.bottom - noteRect.top - height;
        SetWindowPos(note, nullptr, 0, 0, noteRect.right - noteRect.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - cut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ManageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it.
    HWND panel = reinterpret_cast<HWND>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SendDlgItemMessageW(dialog, IDC_CALIBRATION_NEW_NAME, EM_LIMITTEXT, kCalibrationNameCapacity - 1, 0);
        FillNames(dialog, 0);
        ShowSkipped(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CALIBRATION_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                // LB_SETCURSEL sends no LBN_SELCHANGE, so the refill does not lead back here.
                FillNames(dialog, ChosenName(dialog));
            }
            return TRUE;
        case IDC_CALIBRATION_RENAME: {
            wchar_t name[kCalibrationNameCapacity] = L"";
            GetDlgItemTextW(dialog, IDC_CALIBRATION_NEW_NAME, name, kCalibrationNameCapacity);
            const int index = ChosenName(dialog);
            if (!RenameCalibration(panel, index, name)) {
                MessageBeep(MB_ICONWARNING);
            }
            // Done after a refusal too: the field then shows the stored name again.
            FillNames(dialog, index);
            return TRUE;
        }
        case IDC_CALIBRATION_DELETE: {
            const int index = ChosenName(dialog);
            DeleteCalibration(panel, index);
            // The same index now stands for the entry that followed the deleted one, or falls back
            // to the last.
            FillNames(dialog, index);
            return TRUE;
        }
        case IDOK:
        case IDCANCEL:
            // Renames and deletions are saved as they are made, so both ways out just close the
            // dialog.
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

// Builds one part for each reason with a count above zero, joined by the language's joining text,
// and sets them into the full sentence. Entries that were taken are left out, as the loop starts
// after kCalibrationTaken.
std::wstring SkippedCalibrationsText(const CCalibrationSkips& skips)
{
    std::wstring parts;
    for (int why = kCalibrationTaken + 1; why < kCalibrationSkipKinds; ++why) {
        if (skips.count[why] > 0) {
            // The string number follows the reason: 1 gives IDS_CALIBRATION_SKIP_FIRST itself, 2
            // the next. The strings must stay in the order of the reasons.
            parts += (parts.empty() ? L"" : LanguageText(IDS_CALIBRATION_SKIP_JOIN)) +
                     LanguageTextWith(IDS_CALIBRATION_SKIP_FIRST + why - 1, {std::to_wstring(skips.count[why])});
        }
    }
    return parts.empty() ? parts : LanguageTextWith(IDS_CALIBRATION_SKIPPED, {parts});
}

// Looks two levels down the menu bar for a submenu whose first item is the save command. The
// submenu may move or change its title, but that command must stay first in it.
HMENU CalibrationMenu(HWND panel)
{
    HMENU bar = GetMenu(panel);
    const int popups = bar ? GetMenuItemCount(bar) : 0;
    for (int p = 0; p < popups; ++p) {
        HMENU popup = GetSubMenu(bar, p);
        const int items = popup ? GetMenuItemCount(popup) : 0;
        for (int i = 0; i < items; ++i) {
            HMENU sub = GetSubMenu(popup, i);
            if (sub && GetMenuItemID(sub, 0) == IDM_CALIBRATION_SAVE) {
                return sub;
            }
        }
    }
    return nullptr;
}

void RefreshCalibrationMenu(HWND panel)
{
    HMENU menu = CalibrationMenu(panel);
    if (!menu) {
        return;
    }
    // Items after a deleted one move up, so the same position is deleted again: two commands, a
    // separator and three names take four rounds.
    while (GetMenuItemCount(menu) > kFixedItems) {
        DeleteMenu(menu, kFixedItems, MF_BYPOSITION);
    }
    if (g_calibrations.empty()) {
        return;
    }
    // The separator is outside the fixed items, so it goes and comes with the names.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const int inUse = CalibrationInUse(g_calibrations);
    for (size_t i = 0; i < g_calibrations.size(); ++i) {
        const UINT checked = static_cast<int>(i) == inUse ? MF_CHECKED : MF_UNCHECKED;
        AppendMenuW(menu, MF_STRING | checked, IDM_CALIBRATION_FIRST + i, MenuText(g_calibrations[i].name).c_str());
    }
}

bool ApplyCalibration(HWND panel, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_calibrations.size()) {
        return false;
    }
    // Read before UseCalibration takes effect, because the loop needs the earlier state to choose
    // the last argument of ShowMarker.
    const bool markersBefore = g_view.general.modelRadio == 0 && g_view.model[0].show;
    UseCalibration(g_calibrations[static_cast<size_t>(index)]);
    for (CTen& ten : g_view.model) {
        PlaceOnPoint(ten);
        const bool wanted = IsMarkerWanted(ten);
        ShowMarker(ten, wanted, wanted && !markersBefore ? 4 : 0);
    }
    SetDlgItemInt(panel, IDC_REFERENCE, g_view.scale, FALSE);
    SendMessageW(panel, WM_APP_UPDATE, 0, 0);
    // The list itself is unchanged; the rebuild moves the check mark, and Changed is not needed.
    RefreshCalibrationMenu(panel);
    return true;
}

bool SaveCurrentCalibration(HWND panel)
{
    return LanguageDialogBox(IDD_CALIBRATION_SAVE, panel, SaveDlgProc, reinterpret_cast<LPARAM>(panel)) == IDOK;
}

bool KeepCurrentCalibration(HWND panel, const wchar_t* name)
{
    // Trimmed and checked here as well, so name may be null or have blanks around it.
    const std::wstring trimmed = Trimmed(name);
    if (!UsableName(trimmed)) {
        return false;
    }
    CCalibration now = CurrentCalibration(trimmed.c_str());
    const int existing = IndexOfName(trimmed);
    if (existing >= 0) {
        // Saved again under its own number.
        now.number = g_calibrations[static_cast<size_t>(existing)].number;
        // The entry keeps its place in the list, and with it its place in the submenu.
        g_calibrations[static_cast<size_t>(existing)] = now;
    } else if (!AddCalibration(g_calibrations, now)) {
        return false;
    }
    Changed(panel);
    return true;
}

void ManageCalibrations(HWND panel)
{
    LanguageDialogBox(IDD_CALIBRATIONS, panel, ManageDlgProc, reinterpret_cast<LPARAM>(panel));
}

bool RenameCalibration(HWND panel, int index, const wchar_t* name)
{
    const std::wstring trimmed = Trimmed(name);
    if (index < 0 || static_cast<size_t>(index) >= g_calibrations.size() || !UsableName(trimmed)) {
        return false;
    }
    const int other = IndexOfName(trimmed);
    // Finding the entry itself is no clash, so renaming to the name it already has succeeds. A
    // name held by another entry is refused, which keeps lookups by name unambiguous.
    if (other >= 0 && other != index) {
        return false;
    }
    // UsableName has bounded the length, so the copy fits with its ending zero.
    wcscpy_s(g_calibrations[static_cast<size_t>(index)].name, kCalibrationNameCapacity, trimmed.c_str());
    Changed(panel);
    return true;
}

bool DeleteCalibration(HWND panel, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= g_calibrations.size()) {
        return false;
    }
    // Later entries move down by one: after deleting index 1, the former 2 is 1. Indices kept from
    // before must not be used again.
    g_calibrations.erase(g_calibrations.begin() + index);
    Changed(panel);
    return true;
}
