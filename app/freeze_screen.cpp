#include "app/freeze_screen.h"
#include <vector>
#include "front/keep_in_front.h"
#include "app/layout.h"
#include "picture/picture_capture.h"
#include "results/record_note.h"
#include "front/topmost_band.h"
#include "core/view.h"
#include "freeze/still.h"
#include "marker/snap_release.h"
#include "marker/monitor_dpi.h"
#include "res/language.h"
#include "res/resource.h"
#include "screen/capture_exclusion.h"
#include "screen/monitor_list.h"
#include "screen/clock.h"

namespace {

HWND g_panel = nullptr;
wchar_t g_liveCaption[64] = L"";
CFreezeReport g_report = {};
bool g_atRelease = false;
const UINT kReleaseLookMs = 20;

// The menu's check mark and the panel's caption say whether the screen is live.
void ShowFrozen(HWND panel, bool frozen)
{
    HMENU menu = GetMenu(panel);
    if (menu) {
        CheckMenuItem(menu, IDM_FREEZE, MF_BYCOMMAND | (frozen ? MF_CHECKED : MF_UNCHECKED));
    }
    // A record's note in the caption gives way first: the caption underneath is the panel's own.
    EndRecordNote(panel);
    if (frozen) {
        GetWindowTextW(panel, g_liveCaption, 64);
        wchar_t caption[64] = L"";
        if (LoadLanguageString(IDS_FROZEN_TITLE, caption, 64) > 0) {
            SetWindowTextW(panel, caption);
        }
    } else if (g_liveCaption[0]) {
        SetWindowTextW(panel, g_liveCaption);
        g_liveCaption[0] = L'\0';
    }
    // The panel as wide as its caption now needs.
    LayoutRows(panel);
}

void JoinBandForFreeze(HWND panel)
{
    SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The still asks for the end: another program was activated, or the displays changed.
void EndFromStill()
{
    if (g_panel && IsWindow(g_panel)) {
        EndFreeze(g_panel);
    }
}

// Back out of a freeze that could not be had.
void GiveUp(HWND panel)
{
    DestroyStill();
    SetScreenFrozen(false);
    if (!g_view.general.temae) {
        PlaceInBandQuietly(panel);
    }
    MessageBeep(MB_ICONWARNING);
}

// The marker that holds the mouse for a drag or a turn, or null.
HWND DraggedMarker()
{
    HWND capture = GetCapture();
    for (int i = 0; capture && i < kMarkerCount; ++i) {
        const CTen* ten = TenAt(i);
        if (ten && ten->hwnd == capture && ten->dragMode != 0) {
            return capture;
        }
    }
    return nullptr;
}

// Whether the picture of a freeze would hide the window: where the system leaves no window out of
// captures, or refuses this one.
bool HiddenForThePicture(HWND window)
{
    if (!CanExcludeFromCapture()) {
        return true;
    }
    BeginCaptureExclusion();
    const bool out = LeftOutOfCaptures(window);
    EndCaptureExclusion();
    return !out;
}

void CancelFreezeAtRelease(HWND panel)
{
    g_atRelease = false;
    KillTimer(panel, ID_TIMER_FREEZE_AT_RELEASE);
}

} // namespace

bool OnFreezeKeyDuringDrag(const MSG& msg, HWND panel)
{
    // F3 alone, pressed (not held: a repeat has bit 30 set).
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F3 || (msg.lParam & (1 << 30)) != 0 || !panel ||
        GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) {
        return false;
    }
    HWND marker = DraggedMarker();
    if (!marker) {
        return false;
    }
    if (ScreenFrozen()) {
        EndFreeze(panel);
    } else if (g_atRelease) {
        CancelFreezeAtRelease(panel);
    } else if (HiddenForThePicture(marker)) {
        g_atRelease = true;
        SetTimer(panel, ID_TIMER_FREEZE_AT_RELEASE, kReleaseLookMs, nullptr);
    } else {
        FreezeScreen(panel);
    }
    return true;
}

bool OnFreezeTimer(HWND panel, WPARAM timer)
{
    if (timer != ID_TIMER_FREEZE_AT_RELEASE) {
        return false;
    }
    if (!g_atRelease) {
        KillTimer(panel, ID_TIMER_FREEZE_AT_RELEASE);
        return true;
    }
    // The snap of the release takes its own look at the screen first.
    if (DraggedMarker() || SnapPending()) {
        return true;
    }
    CancelFreezeAtRelease(panel);
    // Another program activated meanwhile would end the freeze at once: none then.
    DWORD owner = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &owner);
    if (owner == GetCurrentProcessId()) {
        FreezeScreen(panel);
    }
    return true;
}

void ToggleFreeze(HWND panel)
{
    if (ScreenFrozen()) {
        EndFreeze(panel);
    } else {
        FreezeScreen(panel);
    }
}

bool FreezeScreen(HWND panel)
{
    if (ScreenFrozen()) {
        return true;
    }
    CancelFreezeAtRelease(panel);
    const double start = NowMs();
    g_report = CFreezeReport();
    const CMonitorList& monitors = Monitors();
    const RECT box = DesktopRect();
    int dpi[kMonitorCapacity];
    for (int i = 0; i < monitors.count; ++i) {
        const RECT& b = monitors.monitor[i].bounds;
        dpi[i] = DpiAtPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    SetScreenFrozen(true);
    g_panel = panel;

    // The picture as Copy picture takes it, every window of Kowrel's left out. The still is shown
    // while they are still out of the picture, under their places, and they come back over it.
    CPixelBitmap desktop = {};
    const double captureStart = NowMs();
    const bool taken = CaptureBeneathKowrelStayingOut(box, std::vector<HWND>(), &desktop);
    g_report.captureMs = NowMs() - captureStart;
    const double stillStart = NowMs();
    // The panel goes above the still with the rest of Kowrel's windows: into the topmost band for
    // the freeze (the markers are there already; the windows it owns stay in front of it). Shown,
    // it goes there before the still, which never covers it then; hidden for the picture (where
    // windows cannot be left out of captures), once the still is shown, since nothing of it shows
    // meanwhile and the change may take a window manager a while.
    const bool hidden = !IsWindowVisible(panel);
    if (!hidden) {
        JoinBandForFreeze(panel);
    }
    const bool shown = taken && MakeStill(&desktop, box, monitors, dpi) && ShowStill();
    FreePixelBitmap(&desktop);
    g_report.stillMs = NowMs() - stillStart;
    if (shown) {
        g_report.shownMs = NowMs() - start;
    }
    if (hidden) {
        JoinBandForFreeze(panel);
    }
    const double backStart = NowMs();
    StepBackIn();
    g_report.backMs = NowMs() - backStart;
    if (!shown) {
        GiveUp(panel);
        return false;
    }
    // Kowrel's windows in front of the still. Those hidden for the picture came back from the lowest
    // up, each in front of the still on the screen as it was shown, but for a drawing that is
    // shown only with its next picture (the outline, under Wine): it and the markers over it are
    // raised, and the window list is put right behind them. Those that stayed shown are raised.
    const double frontStart = NowMs();
    if (hidden) {
        RaiseOutlineAndMarkers();
        KeepStillInPlace();
    } else {
        BringKowrelToFront();
    }
    g_report.frontMs = NowMs() - frontStart;
    SetStillEnding(EndFromStill);
    ShowFrozen(panel, true);
    return true;
}

void EndFreeze(HWND panel)
{
    if (!ScreenFrozen()) {
        return;
    }
    SetScreenFrozen(false);
    DestroyStill();
    // Into its own band again without taking the activation: the freeze may end because another
    // program was activated.
    if (!g_view.general.temae) {
        PlaceInBandQuietly(panel);
    }
    ShowFrozen(panel, false);
}

CFreezeReport LastFreeze()
{
    return g_report;
}
