/*
 * Decides from the settings and the marker's index whether it belongs on the screen, and
 * separately shows or hides its window; ShowMarker never consults IsMarkerWanted, so its caller
 * chooses shown.
 */
#include "marker/visibility.h"
#include "core/view.h"
#include "marker/marker_shape.h"

bool IsMarkerWanted(const CTen& ten)
{
    switch (ten.markerIndex) {
    case kModelA:
    case kModelB:
        return g_view.general.modelRadio == 0 && ten.show;
    case kVertexA:
    case kVertexB:
        return true;
    case kVertexC:
        return ten.show;
    default:
        return ten.show && ten.placed;
    }
}

void ShowMarker(CTen& ten, bool shown, int count)
{
    // Without a window, blinkCount stays unchanged too.
    if (!ten.hwnd) {
        return;
    }
    if (shown) {
        ten.blinkCount = count;
        SendMessageW(ten.hwnd, WM_APP_UPDATE, 0, 0);
        ShowAndPaintMarker(ten.hwnd);
    } else {
        ten.blinkCount = 0;
        ShowWindow(ten.hwnd, SW_HIDE);
    }
}
