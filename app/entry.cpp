#include "app/entry.h"
#include <commctrl.h>
#include "app/panel.h"
#include "results/results_window.h"
#include "app/value_tips.h"
#include "marker/marker_keyboard.h"
#include "core/format.h"
#include "core/still_picture.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "res/system_library.h"
#include "settings/profile.h"

namespace {

const wchar_t kInstanceMutex[] = L"Local\\Kowrel.SingleInstance";
// How long a second copy waits for the first one's panel before it gives up.
const DWORD kPanelWaitMs = 20000;
const DWORD kPanelPollMs = 50;

BOOL CALLBACK FindPanelWindow(HWND window, LPARAM param)
{
    wchar_t name[16] = L"";
    wchar_t caption[64] = L"";
    if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0 && GetWindowTextW(window, caption, 64) &&
        IsPanelCaption(caption)) {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

// Brings the panel of a running copy to the front, its caption live or frozen. False when there
// is none.
bool ActivateRunningPanel()
{
    HWND panel = nullptr;
    EnumWindows(FindPanelWindow, reinterpret_cast<LPARAM>(&panel));
    if (!panel) {
        return false;
    }
    if (IsIconic(panel)) {
        ShowWindow(panel, SW_RESTORE);
    }
    SetForegroundWindow(panel);
    return true;
}

// One Kowrel at a time: two copies would share one settings file and overwrite each other. The
// first copy owns the mutex until it ends. A later one waits until the first one's panel exists,
// brings it to the front and ends; or, when the first one ends meanwhile, takes the mutex and runs.
// True when this copy runs, with the mutex (null when none could be made) in *owned.
bool TakeInstance(HANDLE* owned)
{
    *owned = nullptr;
    HANDLE mutex = CreateMutexW(nullptr, TRUE, kInstanceMutex);
    if (!mutex) {
        return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        *owned = mutex;
        return true;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = WaitForSingleObject(mutex, kPanelPollMs);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
            *owned = mutex;
            return true;
        }
        if (ActivateRunningPanel() || GetTickCount() - start > kPanelWaitMs) {
            CloseHandle(mutex);
            return false;
        }
    }
}

void GiveUpInstance(HANDLE mutex)
{
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
}

// The common controls, loaded once the library search is safe: a static import would make the
// loader take them, and what they load (uxtheme), before the program's first line. The theme
// library and what it loads go first from the system folder, each before the one that needs it:
// the window system may ask for them by name when the first window is made, and a loader that
// looks for a library's own imports in the program's folder (Wine's) then finds them loaded.
void InitCommonControlsFromSystem()
{
    typedef BOOL(WINAPI * InitFn)(const INITCOMMONCONTROLSEX*);
    LoadSystemLibrary(L"msimg32.dll");
    LoadSystemLibrary(L"uxtheme.dll");
    HMODULE library = LoadSystemLibrary(L"comctl32.dll");
    const InitFn init = reinterpret_cast<InitFn>(
        reinterpret_cast<void (*)()>(library ? GetProcAddress(library, "InitCommonControlsEx") : nullptr));
    if (init) {
        INITCOMMONCONTROLSEX icc;
        icc.dwSize = sizeof(icc);
        icc.dwICC = ICC_WIN95_CLASSES;
        init(&icc);
    }
}

// Ctrl+C pressed in the settings dialog.
bool IsSettingsCopyKey(const MSG& msg)
{
    return g_hSettingsDlg && msg.message == WM_KEYDOWN && msg.wParam == 'C' && GetKeyState(VK_CONTROL) < 0 &&
           (msg.hwnd == g_hSettingsDlg || IsChild(g_hSettingsDlg, msg.hwnd));
}

} // namespace

void LoadAngleSigns()
{
    CAngleSigns signs = g_angleSigns;
    if (LoadLanguageString(IDS_SIGN_DEGREE, signs.degree, 8) > 0 &&
        LoadLanguageString(IDS_SIGN_MINUTE, signs.minute, 8) > 0 &&
        LoadLanguageString(IDS_SIGN_SECOND, signs.second, 8) > 0) {
        g_angleSigns = signs;
    }
}

HACCEL InitApplication(HINSTANCE instance)
{
    g_hInstance = instance;
    // The language is chosen before the first window, which is made in it.
    LoadLanguageSetting();
    SetLanguage(ChooseLanguage(g_view.language, GetUserDefaultUILanguage()));
    LoadLanguageString(IDS_PRODUCT_NAME, g_productName, 100);
    LoadAngleSigns();
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    InitCommonControlsFromSystem();
    return accelerators;
}

HWND CreatePanel()
{
    g_hPanel = CreateLanguageDialog(IDD_PANEL, nullptr, PanelDlgProc, 0);
    return g_hPanel;
}

void HandleLoopMessage(MSG& msg, HACCEL accelerators)
{
    // A clicked marker takes the keys that come to the panel; a click on the panel ends that.
    RouteMarkerKeys(msg);
    // Accelerators and dialog navigation act on keys alone; the mouse moves of a drag and the
    // panel's updates go straight to their windows, without the dialogs' checks.
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        RelayValueTipMouse(msg);
        DispatchMessageW(&msg);
        return;
    }
    // The results window's keys are its own (Ctrl+C copies its rows, Enter restores one).
    if (HandleResultsMessage(msg)) {
        return;
    }
    // Ctrl+C in the settings dialog keeps its meaning there: it copies what the control holds.
    if (g_hPanel && accelerators && !IsSettingsCopyKey(msg) && TranslateAcceleratorW(g_hPanel, accelerators, &msg)) {
        return;
    }
    if (g_hPanel && IsDialogMessageW(g_hPanel, &msg)) {
        return;
    }
    if (g_hSettingsDlg && IsDialogMessageW(g_hSettingsDlg, &msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int RunMessageLoop(HACCEL accelerators)
{
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            return 1;
        }
        HandleLoopMessage(msg, accelerators);
    }
    return static_cast<int>(msg.wParam);
}

int KowrelMain(HINSTANCE instance)
{
    RestrictLibrarySearch();
    HANDLE mutex = nullptr;
    if (!TakeInstance(&mutex)) {
        return 0;
    }
    HACCEL accelerators = InitApplication(instance);
    if (!CreatePanel()) {
        GiveUpInstance(mutex);
        return 2;
    }
    const int code = RunMessageLoop(accelerators);
    GiveUpInstance(mutex);
    return code;
}
