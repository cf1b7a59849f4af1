/*
 * Makes markers blink by a countdown kept in each one's blinkCount. BlinkMarkers starts the 500 ms
 * timer, and OnBlinkTimer lowers the counts and repaints until all are zero.
 */
#include "app/blink.h"
#include "marker/visibility.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "res/resource.h"

void BlinkMarkers(HWND panel)
{
    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        ShowMarker(ten, IsMarkerWanted(ten), 4);
    }
    for (int i = kModelA; i <= kVertexC; ++i) {
        CTen& ten = *TenAt(i);
        ShowMarker(ten, IsMarkerWanted(ten), 4);
    }
    SetTimer(panel, ID_TIMER_BLINK, 500, nullptr);
}

void OnBlinkTimer(HWND panel)
{
    bool running = false;
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.blinkCount > 0) {
            --ten.blinkCount;
            // The count has already fallen, so a marker without a window can't keep the timer
            // running.
            if (ten.hwnd) {
                if (ten.blinkCount == 0) {
                    SendMessageW(ten.hwnd, WM_APP_UPDATE, 0, 0);
                }
                RepaintMarker(ten.hwnd);
            }
        }
        running = running || ten.blinkCount > 0;
    }
    if (!running) {
        KillTimer(panel, ID_TIMER_BLINK);
    }
}
