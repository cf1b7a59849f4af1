/*
 * Runs the panel on the test's own thread. StartPanel creates it, PumpPanel stands in for the
 * message loop until a condition holds, and EndPanel posts the exit command and pumps until the
 * quit message. PumpPanel notes WM_QUIT in g_quitSeen and g_quitCode, which StartPanel resets, so
 * both speak of the latest run.
 */
#include "support/panel_harness.h"
#include "app/blink.h"
#include "app/entry.h"
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

HACCEL g_accelerators = nullptr;
bool g_quitSeen = false;
int g_quitCode = -1;

} // namespace

HWND StartPanel()
{
    if (!g_accelerators) {
        g_accelerators = LoadAcceleratorsW(g_hInstance, MAKEINTRESOURCEW(IDR_ACCELERATORS));
    }
    // A quit left from an earlier run would end EndPanel's wait at once.
    g_quitSeen = false;
    g_quitCode = -1;
    return CreatePanel();
}

bool PumpPanel(const std::function<bool()>& cond, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                g_quitSeen = true;
                g_quitCode = static_cast<int>(msg.wParam);
                // Pumping goes on after the quit message, so that cond() still decides when to
                // return.
                continue;
            }
            HandleLoopMessage(msg, g_accelerators);
        }
        // Looked at only once the queue is drained, and at least once even with a timeout of 0.
        if (cond()) {
            return true;
        }
        // The unsigned difference holds when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        if (GetTickCount() - start > timeoutMs) {
            return cond();
        }
        // Wakes on input or after 5 ms, so a condition that no message announces is looked at
        // again too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpPanelPending(DWORD timeoutMs)
{
    PumpPanel(QueueEmptyTwice(), timeoutMs);
}

bool FinishBlinking()
{
    bool blinking = false;
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.blinkCount > 0) {
            // Puts each blinking marker at its last tick, so that the single OnBlinkTimer call
            // below can end them together. Without a panel no tick runs, the count stays 1 and the
            // result is false.
            ten.blinkCount = 1;
            blinking = true;
        }
    }
    if (blinking && g_hPanel) {
        OnBlinkTimer(g_hPanel);
    }
    for (int i = 0; i < kMarkerCount; ++i) {
        if (TenAt(i)->blinkCount != 0) {
            return false;
        }
    }
    return true;
}

void EndPanel()
{
    if (g_hPanel && IsWindow(g_hPanel)) {
        PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
        PumpPanel([] { return g_quitSeen; }, 3000);
    }
    // Cleared also when the wait ran out.
    g_hPanel = nullptr;
}

bool PumpUntilMarkersRest(DWORD timeoutMs)
{
    return PumpPanel([] {
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->blinkCount > 0) {
                return false;
            }
        }
        return true;
    }, timeoutMs);
}

bool QuitSeen()
{
    return g_quitSeen;
}

int QuitCode()
{
    return g_quitCode;
}

POINT MarkerBody(HWND marker)
{
    const CTen* ten = static_cast<const CTen*>(GetPropW(marker, kTenProperty));
    POINT p = {0, 0};
    // A window that carries no record gives (0, 0).
    if (!ten) {
        return p;
    }
    p.x = ten->labelX;
    p.y = ten->labelY;
    ClientToScreen(marker, &p);
    return p;
}

POINT FreeBodyPoint(const CTen& ten)
{
    RECT box;
    GetWindowRect(ten.hwnd, &box);
    HRGN own = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, own);
    // From window to screen coordinates, in which the points below are tested.
    OffsetRgn(own, box.left, box.top);
    const POINT label = MarkerBody(ten.hwnd);
    POINT best = label;
    long bestDistance = -1;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (!PtInRegion(own, x, y)) {
                continue;
            }
            bool covered = false;
            for (int i = 0; i < kMarkerCount && !covered; ++i) {
                const CTen& other = *TenAt(i);
                RECT r;
                if (&other == &ten || !other.hwnd || !IsWindowVisible(other.hwnd) || !GetWindowRect(other.hwnd, &r)) {
                    continue;
                }
                HRGN region = CreateRectRgn(0, 0, 0, 0);
                // A window without a region counts as covering nothing.
                if (GetWindowRgn(other.hwnd, region) != ERROR) {
                    OffsetRgn(region, r.left, r.top);
                    covered = PtInRegion(region, x, y) != FALSE;
                }
                DeleteObject(region);
            }
            const long d = (x - label.x) * (x - label.x) + (y - label.y) * (y - label.y);
            // Squared distances are enough to compare: 3 across and 4 down is 25. Of equally near
            // points the first from the top wins; if all are covered, the label point is returned.
            if (!covered && (bestDistance < 0 || d < bestDistance)) {
                bestDistance = d;
                best.x = x;
                best.y = y;
            }
        }
    }
    DeleteObject(own);
    return best;
}
