/*
 * Saves the settings a short while after the last change instead of at each one. The panel's
 * messages pass through NoteChangeForSave, which starts a timer for those that alter something
 * saved; OnSaveTimer waits for a running drag to end and then calls SaveSettingsNow. That function
 * can also be called directly, and it reports failed files in one message box if asked to.
 */
#include "app/settings_saver.h"
#include <string>
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/profile.h"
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
    // The same id replaces a running timer, so a series of changes keeps pushing the save back.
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

void FormatSaveFailure(const wchar_t* paths, wchar_t* text, size_t capacity)
{
    if (capacity == 0) {
        return;
    }
    text[0] = L'\0';
    wchar_t format[128];
    if (LoadLanguageString(IDS_SAVE_FAILED, format, 128) <= 0) {
        return;
    }
    std::wstring all;
    const std::wstring list(paths);
    // Each path, separated by a newline, gets its own sentence. For "a\nb" the passes start at 0
    // and 2, and the next start, 4, is past the size 3 and ends the loop.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = list.size();
        }
        const std::wstring path = list.substr(start, end - start);
        std::wstring line(format);
        const size_t mark = line.find(L"%ls");
        if (mark != std::wstring::npos) {
            // The path is put in by replacement, not by a printf call, so percent signs in it are
            // copied as they stand.
            line.replace(mark, 3, path);
        }
        all += (all.empty() ? L"" : L"\r\n") + line;
        start = end + 1;
    }
    wcsncpy_s(text, capacity, all.c_str(), _TRUNCATE);
}

void SaveSettingsNow(HWND panel, bool tell)
{
    // On a direct call a save may still be waiting; this one covers it.
    KillTimer(panel, ID_TIMER_SAVE);
    ProfileSettings(panel, false);
    std::wstring paths;
    // The failure is fetched even when tell is false, so the order of the two conditions matters.
    if (TakeSaveFailure(&paths) && tell) {
        std::wstring text(paths.size() * 2 + 256, L'\0');
        FormatSaveFailure(paths.c_str(), &text[0], text.size());
        MessageBoxW(IsWindow(panel) ? panel : nullptr, text.c_str(), g_productName, MB_OK | MB_ICONWARNING);
    }
}
