#include "marker/marker_tips.h"
#include <commctrl.h>
#include <stdio.h>
#include "core/dpi_scale.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

HWND g_tips = nullptr;
int g_tipsDpi = 0;                // the scale the tooltip's width is for
const int kTipWidth = 480;        // at 100 %

// The string of a marker's tip; the vertex and excentre texts take the label.
int TipString(int markerIndex)
{
    if (markerIndex == kModelA || markerIndex == kModelB) {
        return IDS_TIP_MODEL;
    }
    if (markerIndex >= kVertexA && markerIndex <= kVertexC) {
        return IDS_TIP_VERTEX;
    }
    if (markerIndex >= kIncentre && markerIndex <= kCentroid) {
        return IDS_TIP_CENTRE_FIRST + (markerIndex - kIncentre);
    }
    if (markerIndex >= kExcentreA && markerIndex <= kExcentreC) {
        return IDS_TIP_CENTRE_FIRST + 4;
    }
    return 0;
}

bool EnsureTips(HWND owner)
{
    if (g_tips && IsWindow(g_tips)) {
        return true;
    }
    // Always shown, also while the program is not active: a marker is never the active window.
    g_tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             g_hInstance, nullptr);
    if (!g_tips) {
        return false;
    }
    // Several lines: the name, then what the mouse and the keys do.
    SendMessageW(g_tips, TTM_SETMAXTIPWIDTH, 0, TipWidthAt(kBaseDpi));
    g_tipsDpi = kBaseDpi;
    // Like the markers, left out of captures while a drag or a snap needs the picture beneath.
    FollowCaptureExclusion(g_tips);
    return true;
}

} // namespace

void MarkerTipText(const CTen& ten, wchar_t* text, size_t capacity)
{
    if (capacity == 0) {
        return;
    }
    text[0] = L'\0';
    const int id = TipString(ten.markerIndex);
    if (id == 0) {
        return;
    }
    wchar_t format[256] = L"";
    LoadLanguageString(static_cast<UINT>(id), format, 256);
    if (wcsstr(format, L"%ls")) {
        swprintf_s(text, capacity, format, ten.label);
    } else {
        wcscpy_s(text, capacity, format);
    }
}

void AddMarkerTip(CTen& ten)
{
    if (!ten.hwnd || !EnsureTips(GetWindow(ten.hwnd, GW_OWNER))) {
        return;
    }
    wchar_t text[320];
    MarkerTipText(ten, text, 320);
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    // The marker passes its mouse messages on itself (RelayMarkerMouse): a tooltip that subclassed
    // the window would stand in the way of every message to it, the moves of a drag among them.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = ten.hwnd;
    info.uId = reinterpret_cast<UINT_PTR>(ten.hwnd);
    info.lpszText = text;
    SendMessageW(g_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

bool IsTipMouse(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

int TipWidthAt(int dpi)
{
    return ScaleByDpi(kTipWidth, dpi, kBaseDpi);
}

void RelayMarkerMouse(HWND marker, int dpi, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_tips || !IsTipMouse(message)) {
        return;
    }
    if (dpi != g_tipsDpi) {
        SendMessageW(g_tips, TTM_SETMAXTIPWIDTH, 0, TipWidthAt(dpi));
        g_tipsDpi = dpi;
    }
    MSG relayed = {};
    relayed.hwnd = marker;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageW(g_tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void HoldMarkerTip(CTen& ten, bool held)
{
    if (!g_tips || !ten.hwnd) {
        return;
    }
    if (!held) {
        AddMarkerTip(ten);
        return;
    }
    // Without its tool the tooltip shows nothing for the marker, also where a delay that began
    // while the mouse came onto it runs out in the middle of the drag.
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = ten.hwnd;
    info.uId = reinterpret_cast<UINT_PTR>(ten.hwnd);
    SendMessageW(g_tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void DestroyMarkerTips()
{
    if (g_tips && IsWindow(g_tips)) {
        DestroyWindow(g_tips);
    }
    g_tips = nullptr;
    g_tipsDpi = 0;
}

HWND MarkerTipWindow()
{
    return g_tips;
}
