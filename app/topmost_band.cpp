#include "app/topmost_band.h"
#include "app/dialog_front.h"
#include "core/view.h"

void PlaceInBand(HWND panel)
{
    const HWND band = g_view.general.temae ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(panel, band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        if (marker) {
            SetWindowPos(marker, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    RaiseFrontDialog();
}

void JoinBandAtStart(HWND panel)
{
    // Made outside the band, the panel joins it only when it stays in front. Showing it activates
    // it a moment later.
    if (g_view.general.temae) {
        SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}
