#include "marker/marker_keyboard.h"

namespace {

HWND g_keyboardMarker = nullptr;
const LPARAM kAltContext = 0x20000000;    // bit 29: Alt is held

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
        g_keyboardMarker = nullptr;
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
}

void ReleaseKeyboard()
{
    g_keyboardMarker = nullptr;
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
