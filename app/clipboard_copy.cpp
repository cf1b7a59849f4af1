/*
 * Turns what the panel shows into text for the clipboard. PanelClipboardText reads labels and
 * values from the panel's controls, adds the unit name and the wanted vertex markers, and leaves
 * the layout to ClipboardText; CopyMeasurement hands the result to the clipboard.
 */
#include "app/clipboard_copy.h"
#include <string.h>
#include <vector>
#include "marker/visibility.h"
#include "core/clipboard_text.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "screen/clipboard.h"

namespace {

const int kReferenceRow = 9;

std::wstring ControlText(HWND panel, int id)
{
    wchar_t text[128] = L"";
    GetDlgItemTextW(panel, id, text, 128);
    return text;
}

} // namespace

std::wstring PanelClipboardText(HWND panel)
{
    std::vector<CCopyRow> rows;
    for (int slot = 0; slot < kRowCount; ++slot) {
        // Walking the slots gives the panel's order. If showIchi[0] is 3, the first line comes
        // from the controls IDC_LABEL_FIRST + 3 and IDC_VALUE_FIRST + 3.
        const int row = g_view.general.showIchi[slot];
        // The row also indexes showCheck, so a slot with a value out of range is skipped.
        if (row < 0 || row >= kRowCount) {
            continue;
        }
        CCopyRow copy;
        copy.label = ControlText(panel, IDC_LABEL_FIRST + row);
        copy.text = ControlText(panel, IDC_VALUE_FIRST + row);
        // A row switched off is still handed on, marked as not shown.
        copy.shown = g_view.general.showCheck[row];
        copy.reference = row == kReferenceRow;
        rows.push_back(copy);
    }
    // The unit name, when there is one, as one more line.
    if (g_view.general.unitName[0]) {
        wchar_t label[32] = L"";
        LoadLanguageString(IDS_UNIT_LABEL, label, 32);
        rows.push_back({label, g_view.general.unitName, true, false});
    }
    std::vector<CCopyMarker> markers;
    for (int i = kVertexA; i <= kVertexC; ++i) {
        const CTen& ten = *TenAt(i);
        if (IsMarkerWanted(ten)) {
            // Plain A, B, C, as in the side labels: the marker shows full-width letters.
            markers.push_back({std::wstring(1, static_cast<wchar_t>(L'A' + (i - kVertexA))), ten.pointX, ten.pointY});
        }
    }
    return ClipboardText(rows, g_view.scale, markers);
}

bool CopyMeasurement(HWND panel)
{
    if (PutTextOnClipboard(panel, PanelClipboardText(panel))) {
        return true;
    }
    MessageBeep(MB_ICONWARNING);
    return false;
}
