#include "marker/marker_window.h"
#include <math.h>
#include <stdlib.h>
#include "screen/monitor_list.h"
#include "core/math_constants.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "loupe/loupe.h"
#include "marker/marker_keyboard.h"
#include "marker/marker_shape.h"
#include "marker/marker_tips.h"
#include "marker/monitor_dpi.h"
#include "marker/snap_release.h"
#include "core/marker_record.h"
#include "res/resource.h"

namespace {

const double kSector = 0.7853981633974483;    // pi / 4
const LPARAM kRepeatBit = 0x40000000;         // bit 30: the key was already down

CTen* RecordOf(HWND window)
{
    return reinterpret_cast<CTen*>(GetWindowLongPtrW(window, kMarkerRecordSlot));
}

bool IsUserPlaced(const CTen& ten)
{
    return ten.markerIndex >= kModelA && ten.markerIndex <= kVertexC;
}

bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// Where a mouse message happened, on the screen: its own client coordinates, read against the
// window's place when the message was taken from the queue. A busy moment that lets several
// moves pile up then still gives each move its own point.
POINT MessagePoint(HWND window, LPARAM lParam)
{
    POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &p);
    return p;
}

// Whether the primary button is down now (the mouse may have its buttons swapped).
bool LeftButtonDown()
{
    return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
}

// Where the cursor was when the message being handled was posted (keys carry no point).
POINT QueuedCursor()
{
    const DWORD pos = GetMessagePos();
    POINT p = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    return p;
}

HCURSOR LoadSharedCursor(HINSTANCE instance, int id)
{
    return static_cast<HCURSOR>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_CURSOR, 0, 0, LR_SHARED));
}

// Stores an accepted tip, moves the window there and tells the panel. The update is sent, not
// posted: the panel's recompute runs within the same mouse move or key, without a second trip
// through the message queue, and still before the next move is read.
void AcceptTip(CTen& ten, int x, int y)
{
    ten.pointX = x;
    ten.pointY = y;
    if (!ten.hwnd) {
        return;
    }
    // Onto a monitor of another scale: the shape of that scale, the tip on the same pixel.
    PlaceOnPoint(ten);
    SendMessageW(GetParent(ten.hwnd), WM_APP_UPDATE, 0, 0);
}

// A place or a turn changed for good: the panel saves the settings a moment later.
void TellPlaceChanged(const CTen& ten)
{
    if (ten.hwnd) {
        PostMessageW(GetParent(ten.hwnd), WM_APP_SETTINGS_CHANGED, 0, 0);
    }
}

// A new muki: new shape, drawn at once.
void Reshape(CTen& ten)
{
    if (!ten.hwnd) {
        return;
    }
    BuildShape(ten.hwnd, ten);
    RepaintMarker(ten.hwnd);
}

// Of two candidate values, the one nearer to c; the second only if strictly nearer.
int Nearer(int c, int first, int second)
{
    return abs(second - c) < abs(first - c) ? second : first;
}

// Ctrl and Alt on one coordinate: the reference value when it is nearer to the candidate than
// the start value is (a tie keeps the start when strict, goes to the reference otherwise).
int SnapOrStart(int candidate, int start, int reference, bool strict)
{
    const int toReference = abs(candidate - reference);
    const int toStart = abs(candidate - start);
    const bool take = strict ? toReference < toStart : toReference <= toStart;
    return take ? reference : start;
}

bool OnKeyDown(CTen& ten, WPARAM key, LPARAM flags)
{
    const bool repeat = (flags & kRepeatBit) != 0;
    switch (key) {
    case VK_SHIFT:
        if (repeat) {
            return false;
        }
        UpdateCursor(ten, true);
        return true;
    case VK_CONTROL:
        if (repeat) {
            return false;
        }
        if (ten.dragMode == 2) {
            DragMove(ten, false, true, QueuedCursor());
        }
        return true;
    case VK_ESCAPE:
        PostMessageW(GetParent(ten.hwnd), WM_COMMAND, IDM_EXIT, 0);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        CancelSnap(ten.hwnd);    // the key wins over a snap still due
        if (KeyDown(VK_SHIFT)) {
            if (!repeat) {
                Rotate(ten, key == VK_LEFT ? -1 : 1);
            }
        } else {
            Nudge(ten, key == VK_LEFT ? -1 : 1, 0);
        }
        return true;
    case VK_UP:
        CancelSnap(ten.hwnd);
        Nudge(ten, 0, -1);
        return true;
    case VK_DOWN:
        CancelSnap(ten.hwnd);
        Nudge(ten, 0, 1);
        return true;
    // Loupe: + and - change its zoom.
    case VK_ADD:
    case VK_OEM_PLUS:
        return LoupeZoomKey(ten, 1);
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        return LoupeZoomKey(ten, -1);
    default:
        return false;
    }
}

bool OnKeyUp(CTen& ten, WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
        UpdateCursor(ten, false);
        return true;
    case VK_CONTROL:
        if (ten.dragMode == 2) {
            DragMove(ten, false, false, QueuedCursor());
        }
        return true;
    default:
        return false;
    }
}

// True when the marker handled the message; *result is then its answer (0 unless set here).
bool OnRecordMessage(HWND window, CTen& ten, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (dc) {
            Paint(window, ten, dc);
        }
        EndPaint(window, &ps);
        return true;
    }
    case WM_ERASEBKGND:
        *result = 1;
        return true;
    case WM_SETCURSOR: {
        const BOOL set = SetMarkerCursor(ten);
        *result = set;
        return set != FALSE;
    }
    case WM_KEYDOWN:
        return OnKeyDown(ten, wParam, lParam);
    case WM_KEYUP:
        return OnKeyUp(ten, wParam);
    case WM_SYSKEYDOWN:
        if (wParam != VK_MENU || (lParam & kRepeatBit) != 0) {
            return false;
        }
        if (ten.dragMode == 2) {
            DragMove(ten, true, false, QueuedCursor());
        }
        return true;
    case WM_SYSKEYUP:
        if (wParam != VK_MENU) {
            return false;
        }
        if (ten.dragMode == 2) {
            DragMove(ten, false, false, QueuedCursor());
        }
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDM_BLINK) {
            return false;
        }
        PostMessageW(GetParent(window), WM_COMMAND, IDM_BLINK, 0);
        return true;
    case WM_MOUSEMOVE:
        if (ten.dragMode == 1) {
            TurnToCursor(ten, MessagePoint(window, lParam));
        } else if (ten.dragMode == 2) {
            // The message carries the Ctrl key's state at its time, as GetKeyState would give it.
            DragMove(ten, KeyDown(VK_MENU), (wParam & MK_CONTROL) != 0, MessagePoint(window, lParam));
        }
        return true;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (SnapPending() && GetCapture() == window && ten.dragMode == 0 &&
            !PressReachesAwayMarker(ten, MessagePoint(window, lParam))) {
            // Kept for a snap while the marker is away, the mouse pressed elsewhere: the snap
            // goes on and the press is not the marker's.
            ReleaseCapture();
            return true;
        }
        // A new press or a turn wins over a snap still due.
        CancelSnap(window);
        if (message == WM_MBUTTONDOWN) {
            TakeKeyboard(window);
            UpdateCursor(ten, true);
            ten.dragCursor = MessagePoint(window, lParam);
            ten.dragPoint.x = ten.pointX;
            ten.dragPoint.y = ten.pointY;
            ten.dragMode = 1;
            SetCapture(window);
            return true;
        }
        TakeKeyboard(window);
        BeginDrag(ten, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0, MessagePoint(window, lParam));
        SetCapture(window);
        if (ten.dragMode == 2 && IsWindowVisible(window) && !LeftButtonDown()) {
            // The button is up and the cursor elsewhere: the whole drag came while the program
            // was busy, and the moves and the release went to the windows under the cursor
            // before the capture was taken. It ends where the cursor is now.
            const POINT press = MessagePoint(window, lParam);
            POINT end;
            GetCursorPos(&end);
            if (end.x != press.x || end.y != press.y) {
                ScreenToClient(window, &end);
                SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
            }
        }
        return true;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP: {
        // The release's own point ends the drag, whatever moves the queue had folded together.
        if (message == WM_LBUTTONUP && ten.dragMode == 2) {
            DragMove(ten, KeyDown(VK_MENU), (wParam & MK_CONTROL) != 0, MessagePoint(window, lParam));
        }
        // Snapping: decided at the release, done once the screen beneath shows the picture. It
        // starts while the loupe is still up, so that its pixels count among what must go.
        const bool snap = message == WM_LBUTTONUP && SnapWanted(ten, GetAsyncKeyState(VK_SPACE) < 0);
        if (snap) {
            ScheduleSnap(ten);
        }
        if (ten.dragMode != 0) {
            TellPlaceChanged(ten);
        }
        ten.dragMode = 0;
        // A marker away for a snap keeps the mouse until it is back.
        if (GetCapture() == window && !SnapHoldsMouse()) {
            ReleaseCapture();
        }
        LoupeDragEnd(ten);
        return true;
    }
    case WM_TIMER:
        if (wParam != kSnapTimer) {
            return false;
        }
        {
            POINT snapped;
            const int step = TakeSnapStep(window, &snapped);
            if (step == kSnapFound) {
                AcceptTip(ten, snapped.x, snapped.y);
            }
            if (step != kSnapWaiting) {
                FinishSnap(ten);
            }
            if (step == kSnapFound) {
                ShowLoupeAtSnappedTip(ten);
                TellPlaceChanged(ten);
            }
        }
        return true;
    case WM_CAPTURECHANGED:
        // A second button pressed during a drag takes the capture again for this same window,
        // and the window system may report that too: the drag goes on.
        if (reinterpret_cast<HWND>(lParam) != window) {
            if (ten.dragMode != 0) {
                TellPlaceChanged(ten);
            }
            ten.dragMode = 0;
            LoupeDragEnd(ten);
        }
        return true;
    case WM_MOUSEWHEEL:
        // The wheel during a drag zooms the loupe.
        return ten.dragMode == 2 && LoupeWheel(ten, GET_WHEEL_DELTA_WPARAM(wParam));
    case WM_APP_UPDATE:
        ApplyTransparency(window, ten);
        return true;
    case WM_DPICHANGED:
        // A monitor's scale changed, or the window crossed onto another monitor: the shape takes
        // the scale of the tip's monitor, and the tip stays on its pixel (the suggested
        // rectangle would move it).
        ForgetMonitorDpis();
        if (TakeTipScale(ten)) {
            BuildShape(window, ten);
            RepaintMarker(window);
        }
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT CALLBACK MarkerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        CTen* ten = static_cast<CTen*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (ten) {
            InitWindow(window, *ten);
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A marker is never activated: the click gives the keys to it through its owner.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // Only the panel ends a marker window, at exit.
        return 0;
    default:
        break;
    }
    // Before the record is attached and after the panel took it away at exit (a marker may still
    // hold the capture then), the window has no record: default handling only.
    CTen* ten = RecordOf(window);
    if (!ten) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The tip sees the mouse while it rests or passes over the marker, not the moves of a drag.
    const int dragBefore = ten->dragMode;
    if (IsTipMouse(message) && (message != WM_MOUSEMOVE || dragBefore == 0)) {
        RelayMarkerMouse(window, ten->dpi, message, wParam, lParam);
    }
    LRESULT result = 0;
    const bool handled = OnRecordMessage(window, *ten, message, wParam, lParam, &result);
    if ((dragBefore == 0) != (ten->dragMode == 0)) {
        HoldMarkerTip(*ten, ten->dragMode != 0);
    }
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

void InitWindow(HWND window, CTen& ten)
{
    if (ten.markerIndex == kModelA) {
        layeredAvailable = ProbeLayered();
    }
    ten.cursorArrow = LoadSharedCursor(nullptr, 32512);    // IDC_ARROW
    ten.cursorTurn = LoadSharedCursor(g_hInstance, IDC_TURN_CURSOR);
    if (!ten.cursorTurn) {
        ten.cursorTurn = ten.cursorArrow;
    }
    ten.cursorNo = LoadSharedCursor(nullptr, 32648);       // IDC_NO
    if (!ten.cursorNo) {
        ten.cursorNo = ten.cursorArrow;
    }
    FollowCaptureExclusion(window);    // made during a capture: left out of it too
}

BOOL SetMarkerCursor(CTen& ten)
{
    if (GetAsyncKeyState(VK_SHIFT) < 0) {
        if (!ten.cursorTurn) {
            return FALSE;
        }
        SetCursor(ten.cursorTurn);
        return TRUE;
    }
    if (IsUserPlaced(ten)) {
        return FALSE;
    }
    SetCursor(ten.cursorNo);
    return TRUE;
}

void UpdateCursor(CTen& ten, bool shift)
{
    if (ten.dragMode != 0 || !ten.hwnd) {
        return;
    }
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(ten.hwnd, &p);
    bool inside = false;
    HRGN scratch = CreateRectRgn(0, 0, 0, 0);
    if (scratch) {
        inside = GetWindowRgn(ten.hwnd, scratch) != ERROR && PtInRegion(scratch, p.x, p.y);
        DeleteObject(scratch);
    }
    HCURSOR cursor = ten.cursorArrow;
    if (inside && shift) {
        cursor = ten.cursorTurn ? ten.cursorTurn : ten.cursorArrow;
    } else if (inside && !IsUserPlaced(ten)) {
        cursor = ten.cursorNo;
    }
    SetCursor(cursor);
}

void BeginDrag(CTen& ten, bool ctrl, bool shift, POINT cursor)
{
    ten.dragCursor = cursor;
    ten.dragPoint.x = ten.pointX;
    ten.dragPoint.y = ten.pointY;
    if (shift) {
        ten.dragMode = 1;
    } else if (IsUserPlaced(ten)) {
        ten.dragMode = 2;
        LoupeDragBegin(ten);
        if (ctrl) {
            DragMove(ten, KeyDown(VK_MENU), true, cursor);
        }
    } else {
        ten.dragMode = 0;
    }
}

POINT DragTarget(const CTen& ten, int dx, int dy, bool alt, bool ctrl, int screenWidth, int screenHeight)
{
    const RECT screen = {0, 0, screenWidth, screenHeight};
    return DragTarget(ten, dx, dy, alt, ctrl, SingleMonitor(screenWidth, screenHeight, screen));
}

POINT DragTarget(const CTen& ten, int dx, int dy, bool alt, bool ctrl, const CMonitorList& desktop)
{
    const POINT start = ten.dragPoint;
    const POINT c = {start.x + dx, start.y + dy};
    POINT t = c;
    const CTen* partner = ten.partnerPoint;
    const CTen* first = ten.siblingPoints[0];
    const CTen* second = ten.siblingPoints[1];
    const bool vertex = first && second;
    if (ctrl && alt && partner) {
        t.x = SnapOrStart(c.x, start.x, partner->pointX, true);
        t.y = SnapOrStart(c.y, start.y, partner->pointY, true);
    } else if (ctrl && alt && vertex) {
        t.x = SnapOrStart(c.x, start.x, Nearer(c.x, first->pointX, second->pointX), false);
        t.y = SnapOrStart(c.y, start.y, Nearer(c.y, first->pointY, second->pointY), false);
    } else if (ctrl && (partner || vertex)) {
        const int bx = partner ? partner->pointX : Nearer(c.x, first->pointX, second->pointX);
        const int by = partner ? partner->pointY : Nearer(c.y, first->pointY, second->pointY);
        if (abs(c.x - bx) < abs(c.y - by)) {
            t.x = bx;
        } else {
            t.y = by;
        }
    } else if (alt) {
        if (abs(dx) >= abs(dy)) {
            t.y = start.y;
        } else {
            t.x = start.x;
        }
    }
    // The tip stays on a monitor: the nearest one, never in a gap between monitors.
    return ClampDragTip(desktop, t.x, t.y);
}

void DragMove(CTen& ten, bool alt, bool ctrl, POINT cursor)
{
    const POINT t = DragTarget(ten, cursor.x - ten.dragCursor.x, cursor.y - ten.dragCursor.y, alt, ctrl,
                               Monitors());
    if ((t.x != ten.pointX || t.y != ten.pointY) && ten.IsFarEnough(t.x, t.y)) {
        LoupeWillFollow(ten, t.x, t.y);
        AcceptTip(ten, t.x, t.y);
        LoupeFollow(ten);
    }
}

int TurnSector(int dx, int dy)
{
    if (dx == 0 && dy == 0) {
        return -1;
    }
    // atan2 lies in (-pi, pi], so k is 4 to 12 before the wrap.
    int k = static_cast<int>((atan2(static_cast<double>(dy), static_cast<double>(dx)) + kTwoPi) / kSector);
    k %= 8;
    if (k < 0) {
        k += 8;
    }
    return k;
}

void TurnToCursor(CTen& ten, POINT cursor)
{
    const int k = TurnSector(cursor.x - ten.pointX, cursor.y - ten.pointY);
    if (k < 0 || k == ten.muki) {
        return;
    }
    ten.muki = k;
    Reshape(ten);
}

int RotatedMuki(int muki, int step)
{
    int k = muki + step;
    if (k >= 8) {
        k = 0;
    } else if (k < 0) {
        k = 7;
    }
    return k;
}

void Rotate(CTen& ten, int step)
{
    ten.muki = RotatedMuki(ten.muki, step);
    Reshape(ten);
    TellPlaceChanged(ten);
}

void Nudge(CTen& ten, int dx, int dy)
{
    if (!IsUserPlaced(ten)) {
        return;
    }
    const int x = ten.pointX + dx;
    const int y = ten.pointY + dy;
    if (!IsOnDesktop(Monitors(), x, y)) {
        return;
    }
    if (!ten.IsFarEnough(x, y)) {
        return;
    }
    LoupeWillNudge(ten, x, y);
    AcceptTip(ten, x, y);
    TellPlaceChanged(ten);
    LoupeNudged(ten);
}
