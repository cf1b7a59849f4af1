/*
 * Creates one tooltip window owned by the panel and registers two of the panel's controls with it,
 * both showing the same text. The window handle stays in a file-level variable, which the accessor
 * checks before handing it out.
 */
#include "app/reference_tip.h"
#include <commctrl.h>
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

HWND g_referenceTip = nullptr;

void AddTool(HWND tips, HWND panel, int id, wchar_t* text)
{
    HWND control = GetDlgItem(panel, id);
    if (!control) {
        return;
    }
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // With TTF_IDISHWND uId holds the control's window handle, and TTF_SUBCLASS lets the tooltip
    // watch the control's mouse messages itself, so the panel relays none.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = panel;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text;
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace

void AddReferenceTip(HWND panel)
{
    g_referenceTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr,
                                     g_hInstance, nullptr);
    if (!g_referenceTip) {
        return;
    }
    SendMessageW(g_referenceTip, TTM_SETMAXTIPWIDTH, 0, 480);
    wchar_t text[256] = L"";
    LoadLanguageString(IDS_TIP_REFERENCE, text, 256);
    AddTool(g_referenceTip, panel, IDC_REFERENCE, text);
    AddTool(g_referenceTip, panel, IDC_REFERENCE_SPIN, text);
}

HWND ReferenceTipWindow()
{
    // The variable is not cleared when the tooltip is destroyed, so IsWindow turns a stale handle
    // into null.
    return g_referenceTip && IsWindow(g_referenceTip) ? g_referenceTip : nullptr;
}
