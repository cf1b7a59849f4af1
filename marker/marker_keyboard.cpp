#include "marker/marker_keyboard.h"
#include <vector>
#include "res/system_library.h"

namespace {

HWND g_keyboardMarker = nullptr;
const LPARAM kAltContext = 0x20000000;    // bit 29: Alt is held

// While a marker holds the keys, no input method sees them: under a Japanese input method the
// + and - that zoom the loupe would otherwise start a composition in the panel's field. The
// panel and its controls have no input context meanwhile, and get their own back after.
typedef HIMC(WINAPI* AssociateContextFn)(HWND, HIMC);

struct CImeOff {
    HWND window;
    HIMC context;
};
std::vector<CImeOff> g_imeOff;

AssociateContextFn AssociateContext()
{
    static bool looked = false;
    static AssociateContextFn fn = nullptr;
    if (!looked) {
        looked = true;
        HMODULE imm = LoadSystemLibrary(L"imm32.dll");
        if (imm) {
            fn = reinterpret_cast<AssociateContextFn>(reinterpret_cast<void*>(GetProcAddress(imm, "ImmAssociateContext")));
        }
    }
    return fn;
}

void TakeContext(HWND window)
{
    const AssociateContextFn associate = AssociateContext();
    if (associate) {
        const CImeOff off = {window, associate(window, nullptr)};
        g_imeOff.push_back(off);
    }
}

BOOL CALLBACK TakeChildContext(HWND child, LPARAM)
{
    TakeContext(child);
    return TRUE;
}

void InputMethodOff(HWND owner)
{
    if (!owner || !g_imeOff.empty()) {
        return;
    }
    TakeContext(owner);
    EnumChildWindows(owner, TakeChildContext, 0);
}

void InputMethodBack()
{
    const AssociateContextFn associate = AssociateContext();
    for (const CImeOff& off : g_imeOff) {
        if (associate && IsWindow(off.window)) {
            associate(off.window, off.context);
        }
    }
    g_imeOff.clear();
}

bool IsButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCXBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

HWND KeyboardMarker()
{
    if (g_keyboardMarker && !IsWindow(g_keyboardMarker)) {
        ReleaseKeyboard();
    }
    return g_keyboardMarker;
}

void TakeKeyboard(HWND marker)
{
    HWND owner = GetWindow(marker, GW_OWNER);
    if (owner && GetForegroundWindow() != owner) {
        SetForegroundWindow(owner);
    }
    g_keyboardMarker = marker;
    InputMethodOff(owner);
}

void ReleaseKeyboard()
{
    g_keyboardMarker = nullptr;
    InputMethodBack();
}

void RouteMarkerKeys(MSG& msg)
{
    // Checked first, so that the mouse moves of a drag cost nothing here.
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (!key && !IsButtonPress(msg.message)) {
        return;
    }
    HWND marker = KeyboardMarker();
    if (!marker || !msg.hwnd || msg.hwnd == marker) {
        return;
    }
    HWND owner = GetWindow(marker, GW_OWNER);
    if (!owner || GetAncestor(msg.hwnd, GA_ROOT) != owner) {
        return;
    }
    if (!key) {
        ReleaseKeyboard();
        return;
    }
    if (!IsWindowVisible(marker)) {
        // A marker hidden meanwhile has lost the keys.
        ReleaseKeyboard();
        return;
    }
    // A minimised owner has no focus, and the window system then reports every key as a system
    // key: without Alt held (the context bit) it is a plain key for the marker.
    if ((msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP) && (msg.lParam & kAltContext) == 0) {
        msg.message = msg.message == WM_SYSKEYDOWN ? WM_KEYDOWN : WM_KEYUP;
    }
    msg.hwnd = marker;
}
