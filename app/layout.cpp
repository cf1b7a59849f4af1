#include "app/layout.h"
#include <algorithm>
#include "core/dpi_scale.h"
#include "options/dpi_follow.h"
#include "options/text_fit.h"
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

// The panel's client width without the unit name, at 96 dpi, noted at its first layout.
const wchar_t kBaseWidthProperty[] = L"KOWREL_BASE_WIDTH";
const int kUnitGap = 3;

// The unit name after the reference field, on its row; the right edge it needs, or 0 when it
// is not shown.
int PlaceUnitName(HWND panel, bool rowShown, int x, int y, int height)
{
    HWND unit = GetDlgItem(panel, IDC_UNIT_NAME_SHOWN);
    if (!unit) {
        return 0;
    }
    const wchar_t* name = g_view.general.unitName;
    if (!rowShown || !name[0]) {
        ShowWindow(unit, SW_HIDE);
        return 0;
    }
    SetWindowTextW(unit, name);
    const int left = x + DialogPixels(panel, kUnitGap);
    const int width = ControlTextWidth(unit, name, false) + DialogPixels(panel, 2);
    SetWindowPos(unit, nullptr, left, y, width, height, SWP_NOZORDER | SWP_NOOWNERZORDER);
    ShowWindow(unit, SW_SHOWNA);
    return left + width;
}

// The client width: as it is, unless the unit name needs more; back to the width of the start
// (at the panel's scale) once a panel widened for one has none.
const wchar_t kWidenedProperty[] = L"KOWREL_WIDENED";

int ClientWidth(HWND panel, int current, int unitRight, int margin)
{
    INT_PTR base96 = reinterpret_cast<INT_PTR>(GetPropW(panel, kBaseWidthProperty));
    if (base96 <= 0) {
        base96 = static_cast<INT_PTR>(ScaleByDpi(current, kBaseDpi, WindowDpi(panel)));
        SetPropW(panel, kBaseWidthProperty, reinterpret_cast<HANDLE>(base96));
    }
    const int base = DialogPixels(panel, static_cast<int>(base96));
    const bool widened = GetPropW(panel, kWidenedProperty) != nullptr;
    if (unitRight > 0) {
        const int wanted = unitRight + margin;
        SetPropW(panel, kWidenedProperty, reinterpret_cast<HANDLE>(1));
        return wanted > base ? wanted : base;
    }
    if (widened) {
        RemovePropW(panel, kWidenedProperty);
        return base;
    }
    return current;
}

// The client size the window's rectangle gives at the panel's scale, as the system gives it there
// (a menu bar that wraps takes some of its height).
SIZE ClientAtScale(HWND panel, int dpi)
{
    RECT window;
    GetWindowRect(panel, &window);
    const RECT none = {0, 0, 0, 0};
    const RECT frame = WindowRectForClient(panel, none, dpi);
    const SIZE client = {(window.right - window.left) - (frame.right - frame.left),
                         (window.bottom - window.top) - (frame.bottom - frame.top)};
    return client;
}

// The client height of rows shown rows of fields fieldHeight high at a scale.
int RowsHeight(int rows, int fieldHeight, int dpi)
{
    return ScaleByDpi(kFirstRowTop, dpi, kBaseDpi) + rows * (fieldHeight + ScaleByDpi(kRowGap, dpi, kBaseDpi)) +
           ScaleByDpi(kBottomSpace, dpi, kBaseDpi);
}

int ShownRows()
{
    int rows = 0;
    for (int slot = 0; slot < kRowCount; ++slot) {
        const int row = g_view.general.showIchi[slot];
        rows += row >= 0 && row < kRowCount && g_view.general.showCheck[row] ? 1 : 0;
    }
    return rows;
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
    int unitRight = 0;
    bool referenceShown = false;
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
                unitRight = PlaceUnitName(panel, true, valueColumn + fieldWidth, y, fieldHeight);
                referenceShown = true;
            }
            y += fieldHeight + rowGap;    // as RowsHeight counts it
        } else {
            ShowWindow(label, SW_HIDE);
            ShowWindow(field, SW_HIDE);
            if (spin) {
                ShowWindow(spin, SW_HIDE);
            }
        }
    }

    if (!referenceShown) {
        PlaceUnitName(panel, false, 0, 0, 0);
    }

    // The window around the rows at the panel's own scale, which may not be the system's.
    const int dpi = DialogDpi(panel);
    const int height = RowsHeight(ShownRows(), fieldHeight, dpi);
    RECT client = {0, 0, ClientWidth(panel, ClientAtScale(panel, dpi).cx, unitRight,
                                     label0.left + DialogPixels(panel, kUnitGap * 2)), height};
    const RECT outer = WindowRectForClient(panel, client, dpi);
    RECT window;
    GetWindowRect(panel, &window);
    // Wide enough for its title too, which a window manager draws in a font of its own.
    const int width = (std::max)(static_cast<int>(outer.right - outer.left), WindowWidthForTitle(panel));
    int windowHeight = outer.bottom - outer.top;
    MoveWindow(panel, window.left, window.top, width, windowHeight, TRUE);

    // A menu bar that wraps onto a second line takes client height: grow by what is missing.
    GetClientRect(panel, &client);
    if (client.bottom < height) {
        windowHeight += height - client.bottom;
        MoveWindow(panel, window.left, window.top, width, windowHeight, TRUE);
    }
}

void ForgetLayout(HWND panel)
{
    RemovePropW(panel, kBaseWidthProperty);
    RemovePropW(panel, kWidenedProperty);
}

SIZE PanelSizeAtDpi(HWND panel, int dpi)
{
    const int from = DialogDpi(panel);
    // The fields as the change of scale will scale them (their corners), the rows as LayoutRows
    // lays them out then, the width scaled.
    const RECT field0 = ClientRectOf(GetDlgItem(panel, IDC_VALUE_FIRST), panel);
    const RECT scaled = ScaleRectByDpi(field0, dpi, from);
    const RECT client = {0, 0, ScaleByDpi(ClientAtScale(panel, from).cx, dpi, from),
                         RowsHeight(ShownRows(), scaled.bottom - scaled.top, dpi)};
    const RECT outer = WindowRectForClient(panel, client, dpi);
    const SIZE size = {outer.right - outer.left, outer.bottom - outer.top};
    return size;
}
