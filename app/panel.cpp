#include "app/panel.h"
#include <commctrl.h>
#include <vector>
#include "app/apply.h"
#include "app/blink.h"
#include "results/calibration_menu.h"
#include "app/clipboard_copy.h"
#include "app/desktop_fit.h"
#include "front/dialog_front.h"
#include "app/freeze_screen.h"
#include "options/dpi_follow.h"
#include "front/keep_in_front.h"
#include "app/layout.h"
#include "app/loupe_switch.h"
#include "outline/outline_switches.h"
#include "outline/outline_window.h"
#include "picture/picture_clipboard.h"
#include "picture/picture_commands.h"
#include "picture/picture_compose.h"
#include "app/recompute.h"
#include "results/record_note.h"
#include "app/reference_tip.h"
#include "app/reset_positions.h"
#include "app/reference_field.h"
#include "settings/settings_saver.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "app/snap_menu.h"
#include "results/unsaved_results.h"
#include "front/topmost_band.h"
#include "app/value_tips.h"
#include "marker/visibility.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "marker/marker_keyboard.h"
#include "marker/marker_lifecycle.h"
#include "screen/monitor_list.h"
#include "options/beside_panel.h"
#include "options/settings_frame.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"
#include "settings/settings_file.h"

namespace {

const int kCalibrationMenuItems = 64;

void SetSmallIcon(HWND window)
{
    HANDLE icon = LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void RecordTopmost(HWND panel)
{
    // A frozen screen keeps the panel in front whatever the setting says.
    if (ScreenFrozen()) {
        return;
    }
    g_view.general.temae = (GetWindowLongW(panel, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void DiscardSettingsDialog(HWND panel)
{
    if (g_hSettingsDlg || g_optionDlg || g_optionZenpan || g_optionIndicate) {
        CloseSettings(panel);
    }
}

BOOL OnCommand(HWND panel, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_SETFOCUS && id >= IDC_VALUE_FIRST && id <= IDC_REFERENCE) {
        // The dialog manager hands the focus back to the control it remembers, also when that
        // control's row is hidden: a hidden field must never take keys.
        KeepFocusVisible(panel);
        if (id < IDC_REFERENCE && GetFocus() == GetDlgItem(panel, id)) {
            // A value is read and copied, never typed: no caret in its field. The field made it
            // just now for its focus; it destroys it again when it loses the focus.
            DestroyCaret();
        }
        return TRUE;
    }
    switch (id) {
    case IDOK:
    case IDCANCEL:
    case IDM_EXIT:
        if (ExitPanel(panel)) {
            PostQuitMessage(0);
        }
        return TRUE;
    case IDM_ABOUT:
        LanguageDialogBox(IDD_ABOUT, panel, AboutDlgProc, 0);
        return TRUE;
    case IDC_REFERENCE:
        if (code == EN_CHANGE && IsWindowVisible(panel)) {
            OnReferenceChanged(panel);
            return TRUE;
        }
        if (code == EN_KILLFOCUS && IsWindowVisible(panel)) {
            OnReferenceLeft(panel);
            return TRUE;
        }
        return FALSE;
    case IDM_SETTINGS:
        OpenSettings(panel);
        return TRUE;
    case IDM_BLINK:
        BlinkMarkers(panel);
        return TRUE;
    case IDM_FREEZE:
        ToggleFreeze(panel);
        return TRUE;
    case IDM_RESET_POSITIONS:
        ResetPositions(panel);
        return TRUE;
    case IDM_COPY:
        CopyMeasurement(panel);
        return TRUE;
    case IDM_COPY_PICTURE:
        CopyPicture(panel);
        return TRUE;
    case IDM_SAVE_PICTURE:
        SavePicture(panel);
        return TRUE;
    case IDM_OUTLINE:
    case IDM_CIRCLES:
        ToggleOutlineItem(panel, id);
        return TRUE;
    case IDM_SNAP:
        ToggleSnap(panel);
        return TRUE;
    case IDM_SETTINGS_OK:
        ApplySettings(panel);
        CloseSettings(panel);
        return TRUE;
    case IDM_SETTINGS_CANCEL:
        CloseSettings(panel);
        return TRUE;
    case IDM_SETTINGS_APPLY:
        ApplySettings(panel);
        return TRUE;
    case IDM_LOUPE:
        ToggleLoupe(panel);
        return TRUE;
    case IDM_RECORD:
        CommitNoteEdit();
        RecordMeasurement(panel);
        return TRUE;
    case IDM_RESULTS:
        OpenResults(panel, true);
        return TRUE;
    case IDM_CALIBRATION_SAVE:
        SaveCurrentCalibration(panel);
        return TRUE;
    case IDM_CALIBRATION_MANAGE:
        ManageCalibrations(panel);
        return TRUE;
    default:
        if (id >= IDM_CALIBRATION_FIRST && id < IDM_CALIBRATION_FIRST + kCalibrationMenuItems && code == 0) {
            if (ApplyCalibration(panel, id - IDM_CALIBRATION_FIRST)) {
                LayoutRows(panel);
            }
            return TRUE;
        }
        return FALSE;
    }
}

} // namespace

void InitPanel(HWND panel)
{
    SetSmallIcon(panel);
    // The panel sizes itself to its rows: its window menu offers neither Maximize nor Size.
    HMENU system = GetSystemMenu(panel, FALSE);
    if (system) {
        DeleteMenu(system, SC_MAXIMIZE, MF_BYCOMMAND);
        DeleteMenu(system, SC_SIZE, MF_BYCOMMAND);
    }
    NoteDialogDpi(panel);
    StartDialogsInFront(CDialogFrontHooks{PictureRectNow, BringKowrelToFront});
    // The template names its menu; the dialog manager loads it in whichever language it finds.
    UseLanguageMenu(panel, IDR_MAINMENU);
    ForgetFieldTexts();
    // The desktop as it is now: the saved panel position and the saved tips are fitted to it.
    const CMonitorList& desktop = ReadMonitors();
    ProfileSettings(panel, true);
    ForgetResultsWindow();
    FollowResultsStore();
    LoadResults(panel);
    RefreshCalibrationMenu(panel);
    InitLoupeSwitch(panel);

    // Saved tips on a monitor that is gone come back on the nearest one.
    FitMarkersToDesktop(desktop);
    CheckOutlineItems(panel);
    JoinBandAtStart(panel);
    // The first measurement places the centres before their windows exist: each window is then
    // made on its place, and nothing moves twice. It also makes the outline window when that is
    // switched on, before the markers and so under them.
    SendMessageW(panel, WM_APP_UPDATE, 0, 0);

    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        TenAt(i)->Create(panel, false);
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        ten.Create(panel, IsMarkerWanted(ten));
    }

    if (IsIconic(panel)) {
        ShowWindow(panel, SW_HIDE);
        ShowWindow(panel, SW_SHOWNORMAL);
        ShowWindow(panel, SW_MINIMIZE);
    }

    SendDlgItemMessageW(panel, IDC_REFERENCE, EM_LIMITTEXT, 6, 0);
    SendDlgItemMessageW(panel, IDC_REFERENCE_SPIN, UDM_SETRANGE32, 1, 65535);
    SetDlgItemInt(panel, IDC_REFERENCE, g_view.scale, FALSE);

    LayoutRows(panel);

    ShowWindow(panel, SW_SHOW);
    // Invalidated, then painted at once: one paint rather than a second one queued.
    InvalidateRect(panel, nullptr, TRUE);
    UpdateWindow(panel);

    // A centre marker appears only where the first measurement placed it.
    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        ShowMarker(ten, IsMarkerWanted(ten), 4);
    }
    ShowSnapSetting(panel);
    SetTimer(panel, ID_TIMER_BLINK, 500, nullptr);
    // The tips are needed once the mouse rests on the panel, not to show it.
    AddReferenceTip(panel);
    InitValueTips(panel);
    // A results file that lost rows, or cannot be read now, says so in the results window.
    if (UnreadableResultRows() > 0 || ResultsFileProblem().kind != kResultsFileFine) {
        OpenResults(panel, false);
    }
    StartKeepingInFront(panel);
}

bool ExitPanel(HWND panel)
{
    // A note being typed in the results window is one of the rows kept.
    CommitNoteEdit();
    EndRecordNote(panel);
    DiscardSettingsDialog(panel);
    CloseResults();
    // Rows that cannot be written are never dropped without a word.
    if (!KeepResultsForExit(panel)) {
        return false;
    }
    EndFreeze(panel);
    StopDialogsInFront();
    StopKeepingInFront();
    ReleaseKeyboard();
    DestroyMarkerWindows();
    DestroyOutline();
    EndPictureClipboard();
    RecordTopmost(panel);
    SaveSettingsNow(panel, true);
    ForgetDialogDpi(panel);
    ForgetLayout(panel);
    DestroyWindow(panel);
    if (g_hPanel == panel) {
        g_hPanel = nullptr;
    }
    return true;
}

void SaveForEndSession(HWND panel)
{
    CommitNoteEdit();
    DiscardSettingsDialog(panel);
    CloseResults();
    FlushResults();
    RecordTopmost(panel);
    SaveSettingsNow(panel, false);
}

INT_PTR CALLBACK PanelDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam)
{
    NoteChangeForSave(panel, message, wParam);
    switch (message) {
    case WM_INITDIALOG: {
        InitPanel(panel);
        // The reference field takes the keys only while its row is shown.
        HWND first = g_view.general.showCheck[9] ? GetDlgItem(panel, IDC_REFERENCE) : FirstVisibleTabStop(panel);
        SetFocus(first ? first : panel);
        return FALSE;
    }
    case WM_SIZE:
        if (wParam == SIZE_MAXIMIZED) {
            ShowWindow(panel, SW_SHOWNORMAL);
            return TRUE;
        }
        // The markers go with a minimised panel; the outline, owned by no window, follows them.
        UpdateOutline();
        return FALSE;
    case WM_COMMAND:
        return OnCommand(panel, wParam);
    case WM_TIMER:
        if (OnSaveTimer(panel, wParam)) {
            return TRUE;
        }
        if (wParam == ID_TIMER_BLINK) {
            OnBlinkTimer(panel);
            return TRUE;
        }
        if (wParam == ID_TIMER_RESULTS_SAVE) {
            OnResultsSaveTimer(panel);
            return TRUE;
        }
        if (OnRecordNoteTimer(panel, wParam)) {
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        return OnValueTipNotify(reinterpret_cast<NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_INITMENUPOPUP:
        if (reinterpret_cast<HMENU>(wParam) == CalibrationMenu(panel)) {
            RefreshCalibrationMenu(panel);
        }
        return FALSE;
    case WM_ACTIVATE:
        // Keys that a clicked marker took stay with the panel once the program loses them.
        if (LOWORD(wParam) == WA_INACTIVE) {
            ReleaseKeyboard();
        }
        return FALSE;
    case WM_ACTIVATEAPP:
        if (!wParam) {
            DialogsLoseTheFront();
        }
        return FALSE;
    case WM_APP_UPDATE:
        // Every recompute reads the newest positions. One that finds nothing changed costs no
        // window call (fields and centre markers are left alone), so updates that pile up while
        // the screen is busy cost nothing either.
        Recompute(panel);
        return TRUE;
    case WM_DISPLAYCHANGE:
        FitToChangedDesktop(panel);
        return FALSE;
    case WM_SETTINGCHANGE:
        // A monitor's scale may have changed in the system's settings, one with no marker on it
        // too: the scales are read again, and a marker whose monitor changed takes its shape.
        RetakeTipScales();
        return FALSE;
    case WM_GETDPISCALEDSIZE:
        // The size the rows take at the new scale: the system suggests it with WM_DPICHANGED, so
        // that the panel does not change size again there (and bounce at a monitor's edge).
        *reinterpret_cast<SIZE*>(lParam) = PanelSizeAtDpi(panel, static_cast<int>(wParam));
        SetWindowLongPtrW(panel, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DPICHANGED:
        // Moved to a monitor of another scale: the suggested rectangle, fonts and rows follow.
        FollowDpiChange(panel, wParam, lParam);
        LayoutRows(panel);
        return TRUE;
    case WM_ENDSESSION:
        // Windows ends the session without ExitPanel: keep the settings all the same.
        if (wParam) {
            SaveForEndSession(panel);
            return TRUE;
        }
        return FALSE;
    default:
        (void)lParam;
        return FALSE;
    }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // Where the settings are kept now (beside the program, or the user's own file after a
        // fallback), so that a user can find, copy or remove the file.
        std::vector<wchar_t> path(kIniPathCapacity, L'\0');
        if (!SettingsFilePath(path.data(), path.size())) {
            LoadLanguageString(IDS_ABOUT_NO_PATH, path.data(), static_cast<int>(path.size()));
        }
        SetDlgItemTextW(dialog, IDC_ABOUT_PATH, path.data());
        // The results are kept in the same folder.
        if (!ResultsFilePath(path.data(), path.size())) {
            LoadLanguageString(IDS_ABOUT_NO_PATH, path.data(), static_cast<int>(path.size()));
        }
        SetDlgItemTextW(dialog, IDC_ABOUT_RESULTS_PATH, path.data());
        NoteDialogDpi(dialog);
        MoveBesideOwner(dialog, GetWindow(dialog, GW_OWNER));
        return TRUE;
    }
    case WM_DPICHANGED:
        FollowDpiChange(dialog, wParam, lParam);
        return TRUE;
    case WM_DESTROY:
        ForgetDialogDpi(dialog);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
