#include "front/topmost_band.h"
#include "front/dialog_front.h"
#include "freeze/still.h"
#include "core/view.h"

namespace {

void PlaceWith(HWND panel, UINT flags)
{
    // A frozen screen's still lies above every other program: the panel stays above it.
    const HWND band = g_view.general.temae || ScreenFrozen() ? HWND_TOPMOST : HWND_NOTOPMOST;
    SetWindowPos(panel, band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | flags);
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        if (marker) {
            SetWindowPos(marker, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    RaiseFrontDialog();
}

} // namespace

void PlaceInBand(HWND panel)
{
    PlaceWith(panel, 0);
}

void PlaceInBandQuietly(HWND panel)
{
    PlaceWith(panel, SWP_NOACTIVATE);
}

void JoinBandAtStart(HWND panel)
{
    // Made outside the band, the panel joins it only when it stays in front. Showing it activates
    // it a moment later.
    if (g_view.general.temae) {
        SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}
