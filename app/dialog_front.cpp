#include "app/dialog_front.h"
#include <wchar.h>
#include <vector>
#include "app/keep_in_front.h"
#include "app/picture_compose.h"
#include "core/view.h"
#include "options/beside_panel.h"
#include "screen/own_windows.h"

namespace {

HHOOK g_hook = nullptr;
HWND g_front = nullptr;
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
    COutlineShape shape;
    COutlinePixel tips[3];
    int tipCount = 0;
    const COutlineBox box = PictureBoxNow(&shape, tips, &tipCount);
    if (box.right > box.left && box.bottom > box.top) {
        must->push_back(RECT{box.left, box.top, box.right, box.bottom});
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        const CTen& ten = *TenAt(i);
        RECT r;
        if (ten.hwnd && IsWindowVisible(ten.hwnd) && GetWindowRect(ten.hwnd, &r)) {
            (i >= kVertexA ? must : rather)->push_back(r);
        }
    }
}

void Raise(HWND dialog)
{
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Back among the other programs' windows, the markers in front of it again. While the panel stays
// in front it holds its dialogs in the topmost band with it: there the markers go in front only.
void Lower(HWND dialog)
{
    if (!IsWindow(dialog)) {
        return;
    }
    if (!g_view.general.temae) {
        SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    BringKowrelToFront();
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
    } else if (code == HCBT_ACTIVATE && window != g_front) {
        HWND before = g_front;
        g_front = nullptr;
        if (before) {
            Lower(before);
        }
        if (IsKowrelDialog(window)) {
            g_front = window;
            Raise(window);
        }
    } else if (code == HCBT_DESTROYWND && window == g_front) {
        g_front = nullptr;
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

} // namespace

void StartDialogsInFront()
{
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
