#include "front/keep_in_front.h"
#include <vector>
#include "front/dialog_front.h"
#include "freeze/still.h"
#include "outline/outline_window.h"
#include "core/other_windows.h"
#include "core/view.h"
#include "loupe/loupe.h"
#include "screen/own_windows.h"
#include "screen/wine_check.h"

namespace {

// A second raise a moment after the first: a window that was just shown may be put in front
// again once its program has painted it.
const UINT kSecondRaise = 150;    // ms

// Wine tells no events of another process's windows: there the order of the windows is looked at
// this often.
const UINT kLook = 250;    // ms
const size_t kLookedAt = 16;

HWINEVENTHOOK g_foreground = nullptr;
HWINEVENTHOOK g_shown = nullptr;
UINT_PTR g_timer = 0;
UINT_PTR g_look = 0;
int g_raises = 0;
bool g_raiseDue = false;      // a raise waits until no other program's topmost window is in the way
std::vector<HWND> g_order;    // the foreground window, then others' ordinary windows from the top

bool IsKowrels(HWND window)
{
    return IsOwnWindow(window) || (window && window == OutlineWindow()) || IsStillWindow(window);
}

void Raise(HWND window)
{
    if (window && IsWindowVisible(window)) {
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

// Another program's shown window that Kowrel answers: an ordinary one, not a menu, a tooltip, a
// drop-down list or a topmost window.
bool IsOrdinaryOther(HWND window)
{
    if (!window || !IsWindowVisible(window) || IsKowrels(window)) {
        return false;
    }
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return IsOrdinaryTopLevel(name, GetWindowLongPtrW(window, GWL_EXSTYLE));
}

// Another program's shown window that Kowrel answers while the screen is frozen: any, since the
// still lies over every other program's window.
bool IsAnsweredOther(HWND window)
{
    return IsOrdinaryOther(window) || (ScreenFrozen() && window && IsWindowVisible(window) && !IsKowrels(window));
}

// The foreground window and the first of the other programs' ordinary windows, in order.
std::vector<HWND> OthersInOrder()
{
    std::vector<HWND> order;
    order.push_back(GetForegroundWindow());
    for (HWND w = GetTopWindow(nullptr); w && order.size() <= kLookedAt; w = GetWindow(w, GW_HWNDNEXT)) {
        if (IsAnsweredOther(w)) {
            order.push_back(w);
        }
    }
    return order;
}

void AddShownRect(HWND window, std::vector<RECT>* rects)
{
    RECT r;
    if (window && IsWindowVisible(window) && GetWindowRect(window, &r)) {
        rects->push_back(r);
    }
}

// Whether another program shows a menu, a tooltip, a drop-down list or another topmost window over
// a place of Kowrel's front windows: raised now, Kowrel would cover it.
bool OthersTopmostInTheWay()
{
    std::vector<RECT> kowrel;
    if (g_hPanel && g_view.general.temae) {
        AddShownRect(g_hPanel, &kowrel);
    }
    AddShownRect(OutlineWindow(), &kowrel);
    for (int i = 0; i < kMarkerCount; ++i) {
        AddShownRect(TenAt(i)->hwnd, &kowrel);
    }
    AddShownRect(LoupeWindow(), &kowrel);
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        RECT overlap;
        if (!IsWindowVisible(w) || IsKowrels(w) || IsOrdinaryOther(w) || !GetWindowRect(w, &r)) {
            continue;
        }
        for (const RECT& k : kowrel) {
            if (IntersectRect(&overlap, &r, &k)) {
                return true;
            }
        }
    }
    return false;
}

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
{
    // Kowrel's own order too: a tooltip the window system put in front may have taken markers
    // below the outline, and no event of the outline's own tells; the same for a frozen screen's
    // still.
    KeepOutlineUnderMarkers();
    if (ScreenFrozen()) {
        KeepStillInPlace();
    }
    std::vector<HWND> order = OthersInOrder();
    if (order != g_order || g_raiseDue) {
        // An ordinary window shown, raised or activated since the last look, or a raise that
        // waited for another program's menu to close.
        g_order.swap(order);
        BringKowrelToFront();
    }
}

void CALLBACK SecondRaise(HWND, UINT, UINT_PTR, DWORD)
{
    KillTimer(nullptr, g_timer);
    g_timer = 0;
    BringKowrelToFront();
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !window) {
        return;
    }
    if (GetAncestor(window, GA_ROOT) != window) {
        return;
    }
    // Kowrel's own windows are not news, but one shown in front (a marker's tooltip, owned by the
    // panel) may take the markers it is grouped with below the outline.
    if (IsKowrels(window)) {
        if (event == EVENT_OBJECT_SHOW && window != OutlineWindow()) {
            KeepOutlineUnderMarkers();
        }
        // One shown while the screen is frozen (a tooltip, a dialog) goes in front of the still.
        if (event == EVENT_OBJECT_SHOW && ScreenFrozen() && !IsStillWindow(window)) {
            KeepStillUnderKowrel();
        }
        return;
    }
    // Another program's menu, tooltip, drop-down list or topmost window stays in front, but for
    // a frozen screen.
    if (!IsAnsweredOther(window)) {
        return;
    }
    BringKowrelToFront();
    if (g_timer) {
        KillTimer(nullptr, g_timer);
    }
    g_timer = SetTimer(nullptr, 0, kSecondRaise, SecondRaise);
}

} // namespace

void StartKeepingInFront(HWND panel)
{
    (void)panel;
    if (!g_foreground) {
        g_foreground = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnEvent, 0, 0,
                                       WINEVENT_OUTOFCONTEXT);
    }
    if (!g_shown) {
        g_shown = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SHOW, nullptr, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    if (!g_look && RunningUnderWine()) {
        g_order = OthersInOrder();
        g_look = SetTimer(nullptr, 0, kLook, Look);
    }
}

void StopKeepingInFront()
{
    if (g_foreground) {
        UnhookWinEvent(g_foreground);
        g_foreground = nullptr;
    }
    if (g_shown) {
        UnhookWinEvent(g_shown);
        g_shown = nullptr;
    }
    if (g_timer) {
        KillTimer(nullptr, g_timer);
        g_timer = 0;
    }
    if (g_look) {
        KillTimer(nullptr, g_look);
        g_look = 0;
    }
    g_order.clear();
    g_raiseDue = false;
}

void BringKowrelToFront()
{
    // Never over another program's menu, tooltip, drop-down list or topmost window: the raise
    // waits for it to go. A frozen screen's still lies over every other program's window.
    g_raiseDue = !ScreenFrozen() && OthersTopmostInTheWay();
    if (g_raiseDue) {
        return;
    }
    ++g_raises;
    // While one of Kowrel's dialogs is active it stays in front of the markers: a window manager
    // does not put it back above them once they were raised over it.
    if (FrontDialog()) {
        RaiseFrontDialog();
        return;
    }
    if (ScreenFrozen() && RunningUnderWine()) {
        // The still's own order for Wine's screen brings every shown window of Kowrel's to the
        // front in turn, after the still.
        KeepStillUnderKowrel();
        return;
    }
    if (g_hPanel && (g_view.general.temae || ScreenFrozen())) {
        Raise(g_hPanel);
    }
    RaiseOutlineAndMarkers();
    // A frozen screen's still right under them, over every other program's window.
    KeepStillUnderKowrel();
}

void RaiseOutlineAndMarkers()
{
    Raise(OutlineWindow());
    for (int i = 0; i < kMarkerCount; ++i) {
        Raise(TenAt(i)->hwnd);
    }
    Raise(LoupeWindow());
}

int FrontRaises()
{
    return g_raises;
}
