#include "app/blink.h"
#include "app/panel.h"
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

// Puts the caret after the text the program wrote, so that typing goes on where it was.
void SetReferenceText(HWND panel, unsigned value)
{
    SetDlgItemInt(panel, IDC_REFERENCE, value, FALSE);
    HWND field = GetDlgItem(panel, IDC_REFERENCE);
    const int length = GetWindowTextLengthW(field);
    SendMessageW(field, EM_SETSEL, length, length);
}

} // namespace

void OnReferenceChanged(HWND panel)
{
    BOOL number = FALSE;
    const UINT value = GetDlgItemInt(panel, IDC_REFERENCE, &number, FALSE);
    if (number) {
        if (value > 65535) {
            g_view.scale = 65535;
            SetReferenceText(panel, 65535);
        } else if (value == 0) {
            g_view.scale = 1;
            SetReferenceText(panel, 1);
        } else {
            g_view.scale = value;
        }
    } else {
        // An empty field that is being typed into keeps scale and gets its text back when it
        // loses the focus; any other text that is not a number is replaced at once.
        HWND field = GetDlgItem(panel, IDC_REFERENCE);
        if (GetWindowTextLengthW(field) > 0 || GetFocus() != field) {
            SetReferenceText(panel, g_view.scale);
        }
    }
    PostMessageW(panel, WM_APP_UPDATE, 0, 0);
}

void OnReferenceLeft(HWND panel)
{
    BOOL number = FALSE;
    GetDlgItemInt(panel, IDC_REFERENCE, &number, FALSE);
    if (!number) {
        SetReferenceText(panel, g_view.scale);
    }
}
