#include "app/recompute.h"
#include "outline/outline_window.h"
#include <cwchar>
#include "core/measure.h"
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "screen/monitor_list.h"
#include "res/resource.h"

namespace {

// What the fields 1000 to 1008 of the panel show, and the fields themselves: looking a control up
// by its id asks the window system for the panel's children every time.
struct CShownTexts {
    HWND panel;
    HWND field[kMeasurementTextCount];
    bool known[kMeasurementTextCount];
    wchar_t text[kMeasurementTextCount][kValueTextCapacity];
};

CShownTexts g_shown = {};

void PlaceCentreMarker(CTen& ten, const CCentreSpot& spot)
{
    if (spot.shown) {
        ten.MoveTo(spot.x, spot.y);
    } else {
        HideCentreMarker(ten);
    }
}

} // namespace

void ForgetFieldTexts()
{
    g_shown = CShownTexts();
}

void SetFieldText(HWND panel, int id, const wchar_t* text)
{
    const int slot = id - IDC_VALUE_FIRST;
    if (slot < 0 || slot >= kMeasurementTextCount) {
        SetDlgItemTextW(panel, id, text);
        return;
    }
    if (g_shown.panel != panel) {
        ForgetFieldTexts();
        g_shown.panel = panel;
    }
    if (g_shown.known[slot] && wcscmp(g_shown.text[slot], text) == 0) {
        return;
    }
    if (!g_shown.field[slot]) {
        g_shown.field[slot] = GetDlgItem(panel, id);
    }
    SetWindowTextW(g_shown.field[slot], text);
    wcscpy_s(g_shown.text[slot], kValueTextCapacity, text);
    g_shown.known[slot] = true;
}

void Recompute(HWND panel)
{
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    // One measurement for the fields, the centres and the outline.
    CTriangle triangle;
    MeasureTriangle(&triangle);
    FormatMeasurement(triangle, DesktopRect(), texts, spots);

    // Fields in row order, with the incentre placed right after r and the other centres after R.
    for (int i = 0; i <= 7; ++i) {
        SetFieldText(panel, IDC_VALUE_FIRST + i, texts[i]);
    }
    PlaceCentreMarker(*TenAt(kIncentre), spots[0]);
    SetFieldText(panel, IDC_VALUE_FIRST + 8, texts[8]);
    for (int i = 1; i < kCentreCount; ++i) {
        PlaceCentreMarker(*TenAt(kIncentre + i), spots[i]);
    }
    UpdateOutline(triangle);
    // The fields repaint with the next paint of the panel, as soon as the queue is empty: painting
    // them here (UpdateWindow paints every child) would hold up the markers' next move.
}
