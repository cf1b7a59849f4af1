/*
 * Plays one drag as real mouse input, pumping the panel between stages so that the marker handles
 * each before the next. A press that never starts the drag is released at once, leaving no button
 * held down.
 */
#include "support/drag_input.h"
#include "core/marker_record.h"
#include "marker/snap_release.h"
#include "support/input.h"
#include "support/panel_harness.h"

bool DragTipTo(CTen& ten, POINT tip, int steps, DWORD restMs)
{
    const POINT body = FreeBodyPoint(ten);
    const int dx = tip.x - ten.pointX;
    const int dy = tip.y - ten.pointY;
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    if (!PumpPanel([&] { return ten.dragMode == 2; })) {
        MouseButton(MOUSEEVENTF_LEFTUP);
        return false;
    }
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly: dx 10 in 4 steps gives 2,
        // 5, 7, 10.
        MoveCursor(body.x + dx * step / steps, body.y + dy * step / steps);
    }
    const DWORD moved = GetTickCount();
    const bool there = PumpPanel([&] { return ten.pointX == tip.x && ten.pointY == tip.y; });
    PumpPanel([&] { return GetTickCount() - moved >= restMs; });
    MouseButton(MOUSEEVENTF_LEFTUP);
    const bool released = PumpPanel([&] { return ten.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; });
    return there && released && PumpPanel([] { return !SnapPending(); });
}
