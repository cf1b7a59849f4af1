/*
 * Gives the settings dialog an owner window and works the dialog's controls by message. The
 * owner's procedure turns the dialog's commands into calls of ApplySettings and CloseSettings.
 * Changing a tab or combo box by message does not notify its parent, so the helpers make the
 * change first and then send the notification themselves. The dialog and its page are reached
 * through the globals g_hSettingsDlg and g_optionDlg, so the helpers see whichever dialog is open
 * now.
 */
#include "support/settings_owner.h"
#include <commctrl.h>
#include "app/apply.h"
#include "core/view.h"
#include "options/settings_frame.h"
#include "res/resource.h"

namespace {

LRESULT CALLBACK OwnerProc(HWND owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case IDM_SETTINGS_OK:
            ApplySettings(owner);
            CloseSettings(owner);
            return 0;
        case IDM_SETTINGS_CANCEL:
            CloseSettings(owner);
            return 0;
        case IDM_SETTINGS_APPLY:
            ApplySettings(owner);
            return 0;
        default:
            break;
        }
    }
    return DefWindowProcW(owner, message, wParam, lParam);
}

const wchar_t kOwnerClass[] = L"KowrelTestSettingsOwner";

BOOL CALLBACK CountTooltip(HWND window, LPARAM lParam)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, TOOLTIPS_CLASSW) == 0) {
        ++*reinterpret_cast<int*>(lParam);
    }
    // Keeps the enumeration going, since every tooltip of the thread is to be counted.
    return TRUE;
}

} // namespace

HWND CreateSettingsOwner()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = g_hInstance;
        wc.lpszClassName = kOwnerClass;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        // The class lasts as long as the program, so one success is enough; after a failure the
        // next call tries again.
        registered = RegisterClassW(&wc) != 0;
    }
    return CreateWindowExW(0, kOwnerClass, L"owner", WS_POPUP, 20, 20, 60, 40, nullptr, nullptr,
                           g_hInstance, nullptr);
}

void DestroySettingsOwner(HWND owner)
{
    // The dialog goes first, because destroying a window also destroys the windows it owns,
    // without passing through CloseSettings. This call is made even when the owner is null.
    CloseSettings(owner);
    if (owner) {
        DestroyWindow(owner);
    }
}

HWND SettingsPage()
{
    return g_optionDlg ? g_optionDlg->pageWindow : nullptr;
}

bool IsApplyEnabled()
{
    return g_hSettingsDlg && IsWindowEnabled(GetDlgItem(g_hSettingsDlg, IDC_APPLY));
}

void SwitchSettingsTab(int index)
{
    HWND tab = GetDlgItem(g_hSettingsDlg, IDC_TAB);
    SendMessageW(tab, TCM_SETCURSEL, index, 0);
    NMHDR header = {};
    header.hwndFrom = tab;
    header.idFrom = IDC_TAB;
    header.code = TCN_SELCHANGE;
    // Sent, not posted, so the frame has handled the switch by the time this returns.
    SendMessageW(g_hSettingsDlg, WM_NOTIFY, IDC_TAB, reinterpret_cast<LPARAM>(&header));
}

void SendControlCommand(HWND dialog, int id, WORD code)
{
    // The control's handle goes along in lParam, as in a notification from the control itself.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void ChooseComboItem(HWND page, int id, int index)
{
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendControlCommand(page, id, CBN_SELCHANGE);
}

std::wstring ComboItemText(HWND page, int id, int index)
{
    wchar_t text[64] = L"";
    // CB_GETLBTEXT takes no buffer size, so the length is checked first: 63 characters and the
    // terminator just fit. For a bad index the length is -1, which passes, but then no text is
    // copied and the result is empty too.
    if (SendDlgItemMessageW(page, id, CB_GETLBTEXTLEN, index, 0) >= 64) {
        return L"";
    }
    SendDlgItemMessageW(page, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

bool TakePageChanged()
{
    bool any = false;
    MSG msg;
    // Using the same message for both ends of the range leaves the frame's other posted messages
    // queued. The check for a frame matters, as a null handle would match any window of the
    // thread.
    while (g_hSettingsDlg && PeekMessageW(&msg, g_hSettingsDlg, WM_APP_PAGE_CHANGED, WM_APP_PAGE_CHANGED, PM_REMOVE)) {
        any = true;
    }
    return any;
}

int CountThreadTooltips()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&count));
    return count;
}
