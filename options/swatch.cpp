#include "options/swatch.h"
#include "core/dpi_scale.h"
#include "core/marker_label.h"
#include "core/marker_scale.h"
#include "marker/marker_shape.h"
#include "options/dpi_follow.h"

namespace {

// The swatch at 100 %: a marker pointing to the lower right, its tip at the top-left corner.
const int kWidth = 17;
const int kHeight = 28;
const POINT kTip[3] = {{0, 0}, {0, 20}, {13, 13}};
const POINT kBody[24] = {
    {1, 23}, {1, 21}, {0, 20}, {0, 18}, {1, 17}, {1, 15}, {4, 12}, {6, 12},
    {7, 11}, {9, 11}, {10, 12}, {12, 12}, {15, 15}, {15, 17}, {16, 18}, {16, 20},
    {15, 21}, {15, 23}, {12, 26}, {10, 26}, {9, 27}, {7, 27}, {6, 26}, {4, 26},
};
const POINT kLabelCentre = {9, 20};
const int kLabelHalf = 16;

template <int N>
void ScalePoints(const POINT (&from)[N], POINT (&to)[N], int dpi)
{
    for (int i = 0; i < N; ++i) {
        to[i].x = ScaleShapeCoordinate(from[i].x, dpi);
        to[i].y = ScaleShapeCoordinate(from[i].y, dpi);
    }
}

} // namespace

SIZE SwatchSize(int dpi)
{
    const SIZE size = {ScaleShapeCoordinate(kWidth, dpi), ScaleShapeCoordinate(kHeight, dpi)};
    return size;
}

CMyPicture::CMyPicture() : controlId(0), bitmap(nullptr), label{}
{
}

CMyPicture::~CMyPicture()
{
}

void CMyPicture::Draw(HWND dialog, COLORREF haikei, COLORREF mojiIro)
{
    const int dpi = DialogDpi(dialog);
    const SIZE size = SwatchSize(dpi);
    BITMAP info = {};
    if (bitmap) {
        GetObjectW(bitmap, sizeof(info), &info);
    }
    if (bitmap && (info.bmWidth != size.cx || info.bmHeight != size.cy)) {
        // The scale changed: a bitmap of the new size. The control still shows the old one,
        // which STM_SETIMAGE below hands back and which is deleted there.
        HDC screen = GetDC(dialog);
        HBITMAP resized = CreateCompatibleBitmap(screen, size.cx, size.cy);
        ReleaseDC(dialog, screen);
        if (resized) {
            bitmap = resized;
            GetObjectW(bitmap, sizeof(info), &info);
        }
    }
    if (!bitmap) {
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

    RECT whole = {0, 0, info.bmWidth, info.bmHeight};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));

    // The marker's tip at the top-left corner, its disc in the lower part.
    HBRUSH brush = CreateSolidBrush(haikei);
    HPEN pen = CreatePen(PS_SOLID, 1, haikei);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int oldFill = SetPolyFillMode(dc, WINDING);
    POINT tip[3];
    POINT body[24];
    ScalePoints(kTip, tip, dpi);
    ScalePoints(kBody, body, dpi);
    Polygon(dc, tip, 3);
    Polygon(dc, body, 24);
    SetPolyFillMode(dc, oldFill);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);

    // The label centred in the disc, in the markers' own label font.
    // The swatch is a copy of a marker: the markers' own label font at that scale.
    HFONT font = MarkerLabelFont(dpi);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, mojiIro);
    const int cx = ScaleShapeCoordinate(kLabelCentre.x, dpi);
    const int cy = ScaleShapeCoordinate(kLabelCentre.y, dpi);
    const int half = ScaleByDpi(kLabelHalf, dpi, kBaseDpi);
    RECT labelRect = {cx - half, cy - half, cx + half, cy + half};
    DrawTextW(dc, label, -1, &labelRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont) {
        SelectObject(dc, oldFont);
    }

    SelectObject(dc, oldBitmap);
    DeleteDC(dc);

    HANDLE previous = reinterpret_cast<HANDLE>(
        SendDlgItemMessageW(dialog, controlId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    // A static control may keep a copy of a bitmap with alpha and hand it back here, and after a
    // change of scale it hands back the bitmap of the old size: such a one is freed, never the
    // page's current bitmap.
    if (previous && previous != bitmap) {
        DeleteObject(previous);
    }
}
