#include "options/color_dialog.h"
#include "res/language.h"
#include <stdio.h>
#include <commdlg.h>
#include "core/view.h"
#include "res/resource.h"
#include "res/system_library.h"

CMyColorDialog* g_colorDialog = nullptr;

namespace {

typedef BOOL(WINAPI* ChooseColorFn)(CHOOSECOLORW*);

// The system picker, looked up when it is first opened: loading the common dialogs library brings
// the shell libraries with it, which the rest of the program never needs. Null when it is missing.
ChooseColorFn FindChooseColor()
{
    static ChooseColorFn found = nullptr;
    if (!found) {
        HMODULE library = LoadSystemLibrary(L"comdlg32.dll");
        if (library) {
            FARPROC proc = GetProcAddress(library, "ChooseColorW");
            found = reinterpret_cast<ChooseColorFn>(reinterpret_cast<void (*)()>(proc));
        }
    }
    return found;
}

} // namespace

CMyColorDialog::CMyColorDialog(COLORREF* customColours) : makeIro(customColours), title(nullptr)
{
}

CMyColorDialog::~CMyColorDialog()
{
    g_colorDialog = nullptr;
}

void CMyColorDialog::Choose(const wchar_t* caption, HWND owner, COLORREF& colour)
{
    title = caption;
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.hInstance = nullptr;
    cc.rgbResult = colour;
    cc.lpCustColors = makeIro;
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    cc.lCustData = 0;
    cc.lpfnHook = HookProc;
    cc.lpTemplateName = nullptr;
    // Modal, with its own message loop: the custom colours are edited in place meanwhile.
    ChooseColorFn chooseColor = FindChooseColor();
    if (chooseColor && chooseColor(&cc)) {
        colour = cc.rgbResult;
    }
    // The custom colours belong to the settings at once, whatever the dialog's buttons do next:
    // the panel saves them a moment later.
    if (chooseColor && g_hPanel) {
        PostMessageW(g_hPanel, WM_APP_SETTINGS_CHANGED, 0, 0);
    }
}

UINT_PTR CALLBACK CMyColorDialog::HookProc(HWND picker, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) {
        return 0;
    }
    wchar_t fallback[100] = L"";
    LoadLanguageString(IDS_COLOR_CAPTION, fallback, 100);
    const wchar_t* first = fallback;
    if (g_colorDialog && g_colorDialog->title) {
        first = g_colorDialog->title;
    }
    wchar_t caption[100] = L"";
    swprintf_s(caption, 100, L"%ls - %ls", first, g_productName);
    SetWindowTextW(picker, caption);
    return 1;
}
