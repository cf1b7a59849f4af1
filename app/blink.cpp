#include "app/blink.h"
#include "app/panel.h"
#include "core/count_text.h"
#include "core/view.h"
#include "res/resource.h"

bool IsMarkerWanted(const CTen& ten)
{
    switch (ten.markerIndex) {
    case kModelA:
    case kModelB:
        return g_view.modelRadio == 0 && ten.show;
    case kVertexA:
    case kVertexB:
        return true;
    case kVertexC:
        return ten.show;
    default:
        return ten.show && ten.placed;
    }
}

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
            if (ten.hwnd) {
                if (ten.blinkCount == 0) {
                    SendMessageW(ten.hwnd, WM_APP_UPDATE, 0, 0);
                }
                UpdateWindow(ten.hwnd);
                InvalidateRect(ten.hwnd, nullptr, TRUE);
            }
        }
        running = running || ten.blinkCount > 0;
    }
    if (!running) {
        KillTimer(panel, ID_TIMER_BLINK);
    }
}

namespace {

const int kReferenceTextCapacity = 16;

} // namespace

// Every keystroke keeps scale valid; an emptied field waits for more typing and gets its text
// back when it loses the focus, 0 and numbers above 65535 are corrected at once.
void OnReferenceChanged(HWND panel)
{
    wchar_t text[kReferenceTextCapacity];
    ReadCountEdit(panel, IDC_REFERENCE, text, kReferenceTextCapacity);
    const CCountEntry entry = ReadCountText(text, g_view.scale, 1, 65535, true);
    g_view.scale = entry.value;
    if (entry.rewriteNow) {
        WriteCountEdit(panel, IDC_REFERENCE, g_view.scale);
    }
    PostMessageW(panel, WM_APP_UPDATE, 0, 0);
}

void OnReferenceLeft(HWND panel)
{
    wchar_t text[kReferenceTextCapacity];
    ReadCountEdit(panel, IDC_REFERENCE, text, kReferenceTextCapacity);
    if (CountTextDiffers(text, g_view.scale)) {
        WriteCountEdit(panel, IDC_REFERENCE, g_view.scale);
    }
}
