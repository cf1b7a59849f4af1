/*
 * Gathers changes to the settings into one delayed save, run by a timer of the panel.
 * NoteChangeForSave picks out the messages that count and starts the timer. When it fires,
 * OnSaveTimer waits while a drag lasts, then hands over to SaveSettingsNow, which saves and shows
 * the text built by SaveFailureText if there is a failure to report.
 */
#include "settings/settings_saver.h"
#include <string>
#include <vector>
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"
#include "settings/settings_file.h"

namespace {

bool IsSavedCommand(HWND panel, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDM_OUTLINE:
    case IDM_CIRCLES:
    case IDM_SNAP:
    case IDM_LOUPE:
    case IDM_SETTINGS_OK:
    case IDM_SETTINGS_APPLY:
        return true;
    case IDC_REFERENCE:
        // The value the panel sets while it starts up is no change.
        return HIWORD(wParam) == EN_CHANGE && IsWindowVisible(panel);
    default:
        return false;
    }
}

// A window of this thread holds the mouse: a drag or a turn is going on.
bool DragGoingOn()
{
    HWND capture = GetCapture();
    return capture && GetWindowThreadProcessId(capture, nullptr) == GetCurrentThreadId();
}

} // namespace

void ScheduleSettingsSave(HWND panel)
{
    // SetTimer with the same window and ID replaces the running timer, so each change puts the
    // save off by the full delay: changes at 0 and 1500 ms give one save at about 3500 ms.
    SetTimer(panel, ID_TIMER_SAVE, kSaveDelayMs, nullptr);
}

void NoteChangeForSave(HWND panel, UINT message, WPARAM wParam)
{
    if (message == WM_APP_SETTINGS_CHANGED || message == WM_EXITSIZEMOVE ||
        (message == WM_COMMAND && IsSavedCommand(panel, wParam))) {
        ScheduleSettingsSave(panel);
    }
}

bool OnSaveTimer(HWND panel, WPARAM timer)
{
    if (timer != ID_TIMER_SAVE) {
        return false;
    }
    if (DragGoingOn()) {
        return true;    // the timer comes again; the drag's end starts it anew
    }
    KillTimer(panel, ID_TIMER_SAVE);
    SaveSettingsNow(panel, true);
    return true;
}

std::wstring SaveFailureText(const CSaveFailure& failure)
{
    const UINT format = failure.unread ? IDS_SETTINGS_UNREAD : IDS_SAVE_FAILED;
    std::wstring text;
    for (size_t i = 0; i < failure.files.size(); ++i) {
        // A file without an entry in errors is reported with ERROR_SUCCESS instead of reading past
        // the end of the vector.
        const DWORD error = i < failure.errors.size() ? failure.errors[i] : ERROR_SUCCESS;
        text += (text.empty() ? L"" : L"\n") + LanguageTextWith(format, {failure.files[i], SystemErrorText(error)});
    }
    if (!failure.movedTo.empty()) {
        std::vector<wchar_t> results(kIniPathCapacity, L'\0');
        const bool haveResults = ResultsPathBeside(failure.movedTo.c_str(), results.data(), results.size());
        text += L"\n\n" + LanguageTextWith(IDS_SETTINGS_MOVED,
                                              {failure.movedTo, haveResults ? std::wstring(results.data()) : L""});
    }
    return text;
}

void SaveSettingsNow(HWND panel, bool tell)
{
    // A direct call also drops the delayed save still waiting, since this one covers it.
    KillTimer(panel, ID_TIMER_SAVE);
    ProfileSettings(panel, false);
    CSaveFailure failure = {};
    // The failure is taken before tell is looked at, so a silent save uses up the one report as
    // well.
    if (TakeSaveFailure(&failure) && tell) {
        MessageBoxW(IsWindow(panel) ? panel : nullptr, SaveFailureText(failure).c_str(), g_productName,
                    MB_OK | MB_ICONWARNING);
    }
}
