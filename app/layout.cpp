#include "app/layout.h"
#include "options/dpi_follow.h"
#include "core/view.h"
#include "res/resource.h"

namespace {

const int kFirstRowTop = 8;
const int kRowGap = 4;
const int kBottomSpace = 4;
const int kReferenceRow = 9;

RECT ClientRectOf(HWND child, HWND panel)
{
    RECT r;
    GetWindowRect(child, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(panel, &topLeft);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    RECT out = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    return out;
}

void MoveKeepingSize(HWND window, int x, int y)
{
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// How far below a field's top the middle of its line of text lies: the edit control draws its
// text at the top of its formatting rectangle, not in the middle of the field.
int TextMiddle(HWND field)
{
    RECT window;
    RECT format = {0, 0, 0, 0};
    GetWindowRect(field, &window);
    POINT client = {0, 0};
    ClientToScreen(field, &client);
    SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    TEXTMETRICW metrics = {};
    HDC dc = GetDC(field);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(field, dc);
    }
    return client.y - window.top + format.top + metrics.tmHeight / 2;
}

} // namespace

void LayoutRows(HWND panel)
{
    const RECT label0 = ClientRectOf(GetDlgItem(panel, IDC_LABEL_FIRST), panel);
    const RECT field0 = ClientRectOf(GetDlgItem(panel, IDC_VALUE_FIRST), panel);
    const int labelColumn = label0.left;
    const int valueColumn = field0.left;
    const int fieldWidth = field0.right - field0.left;
    const int fieldHeight = field0.bottom - field0.top;
    // A label's text is centred in it (SS_CENTERIMAGE): its middle goes on the field text's.
    const int labelOffset = TextMiddle(GetDlgItem(panel, IDC_VALUE_FIRST)) - (label0.bottom - label0.top) / 2;

    // The gaps are 96-dpi pixels, scaled with the panel's monitor.
    const int rowGap = DialogPixels(panel, kRowGap);
    int y = DialogPixels(panel, kFirstRowTop);
    for (int slot = 0; slot < kRowCount; ++slot) {
        const int row = g_view.general.showIchi[slot];
        if (row < 0 || row >= kRowCount) {
            continue;
        }
        HWND label = GetDlgItem(panel, IDC_LABEL_FIRST + row);
        HWND field = GetDlgItem(panel, IDC_VALUE_FIRST + row);
        HWND spin = row == kReferenceRow ? GetDlgItem(panel, IDC_REFERENCE_SPIN) : nullptr;
        if (g_view.general.showCheck[row]) {
            MoveKeepingSize(label, labelColumn, y + labelOffset);
            MoveKeepingSize(field, valueColumn, y);
            ShowWindow(label, SW_SHOWNA);
            ShowWindow(field, SW_SHOWNA);
            if (spin) {
                RECT spinClient;
                GetClientRect(spin, &spinClient);
                MoveKeepingSize(spin, valueColumn + fieldWidth - spinClient.right, y);
                ShowWindow(spin, SW_SHOWNA);
            }
            y += fieldHeight + rowGap;
        } else {
            ShowWindow(label, SW_HIDE);
            ShowWindow(field, SW_HIDE);
            if (spin) {
                ShowWindow(spin, SW_HIDE);
            }
        }
    }

    const int height = y + DialogPixels(panel, kBottomSpace);
    RECT client;
    GetClientRect(panel, &client);
    client.bottom = height;
    AdjustWindowRect(&client, static_cast<DWORD>(GetWindowLongW(panel, GWL_STYLE)), TRUE);
    RECT window;
    GetWindowRect(panel, &window);
    const int width = client.right - client.left;
    int windowHeight = client.bottom - client.top;
    MoveWindow(panel, window.left, window.top, width, windowHeight, TRUE);

    // A menu bar that wraps onto a second line takes client height: grow by what is missing.
    GetClientRect(panel, &client);
    if (client.bottom < height) {
        windowHeight += height - client.bottom;
        MoveWindow(panel, window.left, window.top, width, windowHeight, TRUE);
    }
}
