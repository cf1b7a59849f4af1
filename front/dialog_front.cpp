#include "front/dialog_front.h"
#include <wchar.h>
#include <vector>
#include <algorithm>
#include "outline/outline_window.h"
#include "marker/visibility.h"
#include "core/view.h"
#include "options/beside_panel.h"
#include "screen/own_windows.h"
#include "screen/wine_check.h"

namespace {

CDialogFrontHooks g_hooks = {nullptr, nullptr};
HHOOK g_hook = nullptr;
HWND g_front = nullptr;
int g_held = 0;    // while windows step out of a capture, the activation moving among them is no news
// A dialog made by the system for Kowrel (a message box, a file dialog) keeps its own window
// procedure here until it first shows, when it is placed.
const wchar_t kOriginalProc[] = L"KOWREL_PLACE_PROC";
const wchar_t kPlaced[] = L"KOWREL_PLACED";

bool IsDialogClass(HWND window)
{
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return wcscmp(name, L"#32770") == 0;
}

// What a dialog keeps clear of: the triangle as its picture would take it, the vertex markers,
// and where there is room the reference markers.
void Obstacles(std::vector<RECT>* must, std::vector<RECT>* rather)
{
    const RECT box = g_hooks.triangleBox ? g_hooks.triangleBox() : RECT{0, 0, 0, 0};
    if (box.right > box.left && box.bottom > box.top) {
        must->push_back(box);
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        const CTen& ten = *TenAt(i);
        RECT r;
        if (ten.hwnd && IsWindowVisible(ten.hwnd) && GetWindowRect(ten.hwnd, &r)) {
            (i >= kVertexA ? must : rather)->push_back(r);
        }
    }
}

// Under Wine a window manager stacks the frames of its windows below every window it does not
// manage, as Wine shows Kowrel's markers and outline: no order of Wine's puts a framed dialog above
// them on the screen. There, while a dialog is active, the markers it covers leave the screen and
// the outline leaves its rectangle, looked at again as it or they move.
const UINT kCoverLook = 100;    // ms
UINT_PTR g_coverTimer = 0;
std::vector<HWND> g_covered;    // markers taken off the screen for the dialog

void Cover()
{
    RECT dialog;
    if (!g_front || !IsWindowVisible(g_front) || !GetWindowRect(g_front, &dialog)) {
        return;
    }
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        RECT r;
        RECT both;
        if (!marker || !GetWindowRect(marker, &r)) {
            continue;
        }
        const bool under = IntersectRect(&both, &r, &dialog) != FALSE;
        const auto found = std::find(g_covered.begin(), g_covered.end(), marker);
        if (under && IsWindowVisible(marker)) {
            SetWindowPos(marker, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (found == g_covered.end()) {
                g_covered.push_back(marker);
            }
        } else if (!under && found != g_covered.end()) {
            if (IsMarkerWanted(*TenAt(i))) {
                ShowMarker(*TenAt(i), true, 0);
            }
            g_covered.erase(found);
        }
    }
    LeaveOutlineOut(&dialog, true);
}

// Back as the settings have them.
void Uncover()
{
    if (g_coverTimer) {
        KillTimer(nullptr, g_coverTimer);
        g_coverTimer = 0;
    }
    const bool panelShown = g_hPanel && IsWindowVisible(g_hPanel) && !IsIconic(g_hPanel);
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.hwnd && std::find(g_covered.begin(), g_covered.end(), ten.hwnd) != g_covered.end() && panelShown &&
            IsMarkerWanted(ten)) {
            ShowMarker(ten, true, 0);
        }
    }
    g_covered.clear();
    LeaveOutlineOut(nullptr, true);
}

void TakeTheFront(HWND active);

void CALLBACK CoverLook(HWND, UINT, UINT_PTR, DWORD)
{
    // The activation may have moved without a word to this thread (a window manager's focus).
    if (g_held == 0 && GetActiveWindow() != g_front) {
        TakeTheFront(GetActiveWindow());
    }
    Cover();
}

void Raise(HWND dialog)
{
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (RunningUnderWine()) {
        Cover();
        if (!g_coverTimer) {
            g_coverTimer = SetTimer(nullptr, 0, kCoverLook, CoverLook);
        }
    }
}

// Back among the other programs' windows, the markers in front of it again. While the panel stays
// in front it holds its dialogs in the topmost band with it: there the markers go in front only.
void Lower(HWND dialog)
{
    Uncover();
    if (!IsWindow(dialog)) {
        return;
    }
    if (!g_view.general.temae) {
        SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (g_hooks.bringKowrelToFront) {
        g_hooks.bringKowrelToFront();
    }
}

// The window about to be active, or active now: the dialog in front before it goes back, and it
// comes in front when it is one of Kowrel's.
void TakeTheFront(HWND active)
{
    HWND before = g_front;
    g_front = nullptr;
    if (before) {
        Lower(before);
    }
    if (IsKowrelDialog(active)) {
        g_front = active;
        Raise(active);
    }
}

LRESULT CALLBACK PlaceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProc));
    if (!original) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_WINDOWPOSCHANGING && !GetPropW(window, kPlaced)) {
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos->flags & SWP_SHOWWINDOW) {
            // The first showing: where the system put it, unless that is on the triangle or the panel.
            SetPropW(window, kPlaced, reinterpret_cast<HANDLE>(1));
            RECT r;
            GetWindowRect(window, &r);
            if (!(pos->flags & SWP_NOMOVE)) {
                OffsetRect(&r, pos->x - r.left, pos->y - r.top);
            }
            if (!(pos->flags & SWP_NOSIZE)) {
                r.right = r.left + pos->cx;
                r.bottom = r.top + pos->cy;
            }
            if (MoveOutOfTheWay(&r, g_hPanel)) {
                pos->x = r.left;
                pos->y = r.top;
                pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
            }
        }
    }
    const LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
    // Once placed, or at the end, the window has its own procedure back (unless another took it
    // over meanwhile: then this one stays in the chain and passes everything on).
    if ((message == WM_NCDESTROY || GetPropW(window, kPlaced)) &&
        GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(PlaceProc)) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, kOriginalProc);
        RemovePropW(window, kPlaced);
    }
    return result;
}

void PlaceWhenShown(HWND window)
{
    const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (original && SetPropW(window, kOriginalProc, reinterpret_cast<HANDLE>(original))) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PlaceProc));
    }
}

LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        if (create && !(create->style & WS_CHILD) && create->hwndParent && IsOwnWindow(create->hwndParent) &&
            IsDialogClass(window)) {
            PlaceWhenShown(window);
        }
    } else if (code == HCBT_ACTIVATE && window != g_front && g_held == 0) {
        TakeTheFront(window);
    } else if (code == HCBT_DESTROYWND && window == g_front) {
        g_front = nullptr;
        Uncover();
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

} // namespace

void StartDialogsInFront(const CDialogFrontHooks& hooks)
{
    g_hooks = hooks;
    SetBesideObstacles(Obstacles);
    if (!g_hook) {
        g_hook = SetWindowsHookExW(WH_CBT, WatchWindows, nullptr, GetCurrentThreadId());
    }
}

void StopDialogsInFront()
{
    if (g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    g_front = nullptr;
    Uncover();
    SetBesideObstacles(nullptr);
}

void RaiseFrontDialog()
{
    // Also while it is still hidden: a dialog takes the activation as it sets its first focus,
    // before it shows.
    if (g_front && IsWindow(g_front)) {
        Raise(g_front);
    }
}

void DialogsLoseTheFront()
{
    HWND front = g_front;
    g_front = nullptr;
    if (front) {
        Lower(front);
    }
}

bool IsKowrelDialog(HWND window)
{
    return window && window != g_hPanel && GetAncestor(window, GA_ROOT) == window && IsDialogClass(window) &&
           IsOwnWindow(window);
}

HWND FrontDialog()
{
    return g_front;
}

void HoldTheFront()
{
    ++g_held;
}

void ReleaseTheFront()
{
    if (g_held == 0 || --g_held > 0) {
        return;
    }
    // The capture gives the activation back to the window that had it: the front stays as it was.
    if (g_front && !IsWindow(g_front)) {
        g_front = nullptr;
        Uncover();
    }
    RaiseFrontDialog();
}
