/*
 * Works a colour picker while the trigger is blocked in the picker's modal loop, which dispatches
 * the thread timer's ticks. Each tick looks for a visible top-level window of this thread with one
 * of the two captions; the first one found is recorded and handed to act. The callback finds its
 * run through g_run, so runs cannot be nested.
 */
#include "support/picker_driver.h"
#include "support/win_test.h"

const wchar_t kFillCaption[] = L"色 - Kowrel";
const wchar_t kTextCaption[] = L"文字色 - Kowrel";

namespace {

PickerRun* g_run = nullptr;

BOOL CALLBACK FindPicker(HWND hwnd, LPARAM found)
{
    const std::wstring text = WindowText(hwnd);
    if (IsWindowVisible(hwnd) && (text == kFillCaption || text == kTextCaption)) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK PickerTick(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND picker = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindPicker, reinterpret_cast<LPARAM>(&picker));
    if (!picker || !g_run) {
        return;
    }
    // Stopped before act, which may dispatch messages itself; another tick would then run act a
    // second time.
    KillTimer(nullptr, id);
    g_run->seen = true;
    g_run->caption = WindowText(picker);
    g_run->shown = PickerColour(picker);
    g_run->owner = GetWindow(picker, GW_OWNER);
    // Read before act, while the picker is still open, since closing it can enable the owner
    // again.
    g_run->ownerEnabled = g_run->owner && IsWindowEnabled(g_run->owner);
    g_run->act(picker);
    // Never leave a picker open behind a failed step.
    if (IsWindow(picker) && IsWindowVisible(picker)) {
        PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
    }
}

} // namespace

COLORREF PickerColour(HWND picker)
{
    return RGB(GetDlgItemInt(picker, kPickerRed, nullptr, FALSE),
               GetDlgItemInt(picker, kPickerGreen, nullptr, FALSE),
               GetDlgItemInt(picker, kPickerBlue, nullptr, FALSE));
}

void SetPickerColour(HWND picker, COLORREF colour)
{
    SetDlgItemInt(picker, kPickerRed, GetRValue(colour), FALSE);
    SetDlgItemInt(picker, kPickerGreen, GetGValue(colour), FALSE);
    SetDlgItemInt(picker, kPickerBlue, GetBValue(colour), FALSE);
}

void Press(HWND picker, int button)
{
    // Sent and not posted, so the click has been handled when this returns.
    SendDlgItemMessageW(picker, button, BM_CLICK, 0, 0);
}

void WithPicker(PickerRun& run, const std::function<void()>& trigger)
{
    g_run = &run;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, PickerTick);
    trigger();
    // Still needed when the trigger returned without a picker being found, as the timer would go
    // on ticking.
    KillTimer(nullptr, timer);
    g_run = nullptr;
}
