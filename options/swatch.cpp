#include "options/swatch.h"
#include "core/marker_label.h"

namespace {

// The markers' label font, made once: the swatch is a copy of a marker, fixed in pixels as it is.
HFONT SwatchLabelFont()
{
    static HFONT font = nullptr;
    if (!font) {
        const LOGFONTW description = MarkerLabelLogFont();
        font = CreateFontIndirectW(&description);
    }
    return font;
}

} // namespace

CMyPicture::CMyPicture() : controlId(0), bitmap(nullptr), label{}
{
}

CMyPicture::~CMyPicture()
{
}

void CMyPicture::Draw(HWND dialog, COLORREF haikei, COLORREF mojiIro)
{
    if (!bitmap) {
        return;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);

    RECT whole = {0, 0, info.bmWidth, info.bmHeight};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));

    // The marker's tip at the top-left corner, its disc in the lower part.
    HBRUSH brush = CreateSolidBrush(haikei);
    HPEN pen = CreatePen(PS_SOLID, 1, haikei);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int oldFill = SetPolyFillMode(dc, WINDING);
    static const POINT tip[3] = {{0, 0}, {0, 20}, {13, 13}};
    static const POINT body[24] = {
        {1, 23}, {1, 21}, {0, 20}, {0, 18}, {1, 17}, {1, 15}, {4, 12}, {6, 12},
        {7, 11}, {9, 11}, {10, 12}, {12, 12}, {15, 15}, {15, 17}, {16, 18}, {16, 20},
        {15, 21}, {15, 23}, {12, 26}, {10, 26}, {9, 27}, {7, 27}, {6, 26}, {4, 26},
    };
    Polygon(dc, tip, 3);
    Polygon(dc, body, 24);
    SetPolyFillMode(dc, oldFill);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);

    // The label centred on (9, 20), in the markers' own label font.
    HFONT font = SwatchLabelFont();
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, mojiIro);
    RECT labelRect = {-7, 4, 25, 36};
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
    // A static control may keep a copy of a bitmap with alpha and hand it back here: only
    // such a copy is freed, never the page's own bitmap.
    if (previous && previous != bitmap) {
        DeleteObject(previous);
    }
}
