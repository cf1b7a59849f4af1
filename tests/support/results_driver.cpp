/*
 * Finds the results window's list and the dialogs of the current thread, reads cells with list
 * view messages and clicks with mouse input. Cell points are in screen coordinates, so they can be
 * handed straight to ClickAt. A modal dialog blocks the code that opened it, so StepWhileModal has
 * to be called before the dialog opens; its timer then runs the step from within the dialog's own
 * message loop, and ModalStepDone tells the outcome afterwards.
 */
#include "support/results_driver.h"
#include <commctrl.h>
#include "results/results_window.h"
#include "core/view.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"
#include "support/input.h"

namespace {

struct CSearch {
    const wchar_t* part;
    HWND found;
};

BOOL CALLBACK TakeDialog(HWND window, LPARAM data)
{
    CSearch& s = *reinterpret_cast<CSearch*>(data);
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    // TRUE goes on to the next window; FALSE further down ends the enumeration at the first match.
    if (window == g_hPanel || window == g_hResults || wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t caption[256] = L"";
    GetWindowTextW(window, caption, 256);
    if (wcsstr(caption, s.part)) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND List()
{
    return g_hResults ? GetDlgItem(g_hResults, IDC_RESULTS_LIST) : nullptr;
}

} // namespace

std::wstring TestResultsPath()
{
    static wchar_t path[kIniPathCapacity];
    // An empty path when the results file's path can't be had.
    return ResultsFilePath(path, kIniPathCapacity) ? path : L"";
}

void DeleteTestResults()
{
    DeleteFileW(TestResultsPath().c_str());
}

HWND FindThreadDialog(const wchar_t* captionPart)
{
    CSearch s = {captionPart, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), TakeDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

POINT ResultsCellPoint(int row, int listColumn)
{
    // The message takes its question in the rectangle it fills: the column in top, the kind of
    // bounds in left.
    RECT r = {};
    r.top = listColumn;
    r.left = LVIR_BOUNDS;
    SendMessageW(List(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    if (listColumn == 0) {
        // Column 0's bounds are the whole row: its own place is its label's.
        RECT label = {};
        label.left = LVIR_LABEL;
        SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&label));
        r = label;
    }
    // The middle, in the list's client coordinates: edges at 100 and 160 give 130.
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(List(), &p);
    return p;
}

std::wstring ResultsCellText(int row, int listColumn)
{
    wchar_t text[256] = L"";
    LVITEMW item = {};
    item.iSubItem = listColumn;
    // The list copies into this buffer, so a longer text arrives cut to 255 characters.
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

int ResultsItemCount()
{
    // -1 means there is no list, as distinct from 0 for an empty one.
    return List() ? static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)) : -1;
}

void ClickAt(POINT p, bool twice)
{
    MoveCursor(p.x, p.y);
    // Both presses of a double click come with no move between them, so that the system can pair
    // them.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
}

namespace {

// One step at a time: a new StepWhileModal replaces the step, its end time and its result.
std::function<bool()> g_step;
DWORD g_stepEnd = 0;
bool g_stepDone = false;

void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    // Time is checked before the step runs, so a late timer message doesn't run it again;
    // g_stepDone then stays false.
    if (g_stepDone || GetTickCount() > g_stepEnd) {
        KillTimer(nullptr, id);
        return;
    }
    if (g_step && g_step()) {
        g_stepDone = true;
        KillTimer(nullptr, id);
    }
}

} // namespace

void StepWhileModal(const std::function<bool()>& step, DWORD timeoutMs)
{
    g_step = step;
    g_stepDone = false;
    g_stepEnd = GetTickCount() + timeoutMs;
    // With no window the system picks the timer's id, which StepTimer receives and uses to stop
    // it. The messages go to the thread's queue, where a modal loop dispatches them too.
    SetTimer(nullptr, 0, 30, StepTimer);
}

bool ModalStepDone()
{
    return g_stepDone;
}
