#include "options/tooltip.h"
#include <commctrl.h>

CTooltip* g_tooltipSlot[3] = {};

namespace {

const wchar_t kAttachNotice[] = L"UNICODE\u6ce8\u610f\u5831\u767a\u4ee4\u4e2d\uff01\n";  // UNICODE注意報発令中！

// Registers one descendant of the dialog as a tool; static controls get none.
BOOL CALLBACK AddControlTool(HWND control, LPARAM lParam)
{
    const CTooltip& record = *reinterpret_cast<const CTooltip*>(lParam);
    wchar_t className[64] = L"";
    GetClassNameW(control, className, 64);
    if (lstrcmpiW(className, L"STATIC") == 0) {
        return TRUE;
    }
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    info.hwnd = record.dialog;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.hinst = nullptr;
    info.lpszText = LPSTR_TEXTCALLBACKW;
    info.lParam = 0;
    SendMessageW(record.tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

bool IsRelayedMouseMessage(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP
           || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

// The body of the three hook procedures: passes the mouse messages of the dialog's controls on.
LRESULT RelayToTip(int slot, int code, WPARAM wParam, LPARAM lParam)
{
    const CTooltip* record = g_tooltipSlot[slot];
    HHOOK hook = record ? record->hook : nullptr;
    if (code >= 0 && record && record->tipWindow) {
        const MSG& retrieved = *reinterpret_cast<const MSG*>(lParam);
        if (IsRelayedMouseMessage(retrieved.message) && IsChild(record->dialog, retrieved.hwnd)) {
            MSG relayed = {};
            relayed.hwnd = retrieved.hwnd;
            relayed.message = retrieved.message;
            relayed.wParam = retrieved.wParam;
            relayed.lParam = retrieved.lParam;
            SendMessageW(record->tipWindow, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

const HOOKPROC kHookProcs[3] = {TooltipHook0, TooltipHook1, TooltipHook2};

} // namespace

CTooltip::CTooltip() : tipWindow(nullptr), dialog(nullptr), hook(nullptr), slot(0)
{
}

CTooltip::~CTooltip()
{
    // A record never leaves a hook or a slot pointer behind it.
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    if (slot >= 0 && slot < 3 && g_tooltipSlot[slot] == this) {
        g_tooltipSlot[slot] = nullptr;
    }
}

bool CTooltip::Attach(HWND owner)
{
    OutputDebugStringW(kAttachNotice);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    dialog = owner;
    if (!tipWindow) {
        tipWindow = CreateWindowExW(0, TOOLTIPS_CLASSW, L"", TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                    owner, nullptr, instance, nullptr);
        if (!tipWindow) {
            return false;
        }
    }
    if (!EnumChildWindows(owner, AddControlTool, reinterpret_cast<LPARAM>(this))) {
        // A dialog without any control also ends here; it needs no hook.
        return false;
    }
    if (slot < 0 || slot >= 3) {
        return false;
    }
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    hook = SetWindowsHookExW(WH_GETMESSAGE, kHookProcs[slot], nullptr, GetCurrentThreadId());
    return hook != nullptr;
}

void CTooltip::Detach()
{
    if (hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    // A page's tooltip is owned by the top-level frame, not by the page: it must go with the page.
    if (tipWindow && IsWindow(tipWindow)) {
        DestroyWindow(tipWindow);
    }
    tipWindow = nullptr;
}

LRESULT CALLBACK TooltipHook0(int code, WPARAM wParam, LPARAM lParam)
{
    return RelayToTip(0, code, wParam, lParam);
}

LRESULT CALLBACK TooltipHook1(int code, WPARAM wParam, LPARAM lParam)
{
    return RelayToTip(1, code, wParam, lParam);
}

LRESULT CALLBACK TooltipHook2(int code, WPARAM wParam, LPARAM lParam)
{
    return RelayToTip(2, code, wParam, lParam);
}
