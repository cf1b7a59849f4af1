#include "picture/picture_compose.h"
#include <algorithm>
#include "outline/outline_window.h"
#include "picture/picture_capture.h"
#include "marker/visibility.h"
#include "core/loupe_picture.h"
#include "core/measure.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "screen/monitor_list.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

const int kCaptionInset = 4;     // between the caption and the picture's edge
const int kCaptionPadding = 4;   // between the caption's frame and its text
const int kCaptionColumnGap = 10;

std::wstring ControlText(HWND panel, int id)
{
    wchar_t text[128] = L"";
    GetDlgItemTextW(panel, id, text, 128);
    return text;
}

// The unit name of the general settings, as the panel shows it after the reference field.
std::wstring UnitName()
{
    return g_view.general.unitName;
}

RECT InPicture(const COutlineBox& b, const COutlineBox& box)
{
    RECT r = {b.left - box.left, b.top - box.top, b.right - box.left, b.bottom - box.top};
    return r;
}

// A centre marker as its window draws itself, inside its shape.
void DrawMarker(HWND window, CTen& ten, const CMeasurementPicture& picture)
{
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        return;
    }
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    CPixelBitmap marker = {};
    if (!MakePixelBitmap(client.right, client.bottom, &marker)) {
        return;
    }
    Paint(window, ten, marker.dc);
    GdiFlush();
    // The shape is in window coordinates; the window has no frame, so they are its client's.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (shape && GetWindowRgn(window, shape) != ERROR) {
        const DWORD size = GetRegionData(shape, 0, nullptr);
        std::vector<unsigned char> data(size > sizeof(RGNDATAHEADER) ? size : sizeof(RGNDATAHEADER));
        RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(shape, size, rd) == size) {
            const RECT* rects = reinterpret_cast<const RECT*>(rd->Buffer);
            for (DWORD i = 0; i < rd->rdh.nCount; ++i) {
                const RECT& r = rects[i];
                BitBlt(picture.bitmap.dc, origin.x + r.left - picture.box.left, origin.y + r.top - picture.box.top,
                       r.right - r.left, r.bottom - r.top, marker.dc, r.left, r.top, SRCCOPY);
            }
        }
        GdiFlush();
    }
    if (shape) {
        DeleteObject(shape);
    }
    FreePixelBitmap(&marker);
}

// Text with a one-pixel ring around it in the other colour, readable on any background.
void OutlinedText(HDC dc, const wchar_t* text, int x, int y, COLORREF fill, COLORREF ring)
{
    SetTextColor(dc, ring);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx || dy) {
                TextOutW(dc, x + dx, y + dy, text, lstrlenW(text));
            }
        }
    }
    SetTextColor(dc, fill);
    TextOutW(dc, x, y, text, lstrlenW(text));
}

HFONT PanelFont(HWND panel)
{
    HFONT font = panel ? reinterpret_cast<HFONT>(SendMessageW(panel, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DrawLetters(CMeasurementPicture* picture, const COutlinePixel* tips)
{
    HDC dc = picture->bitmap.dc;
    HGDIOBJ oldFont = SelectObject(dc, MarkerLabelFont(g_view.vertex[0].dpi));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < picture->tipCount; ++i) {
        const wchar_t letter[2] = {static_cast<wchar_t>(L'A' + i), 0};
        // The letter at the scale of its vertex's monitor, as its marker's label.
        SelectObject(dc, MarkerLabelFont(g_view.vertex[i].dpi));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, letter, 1, &size);
        // One pixel of ring on each side.
        picture->letter[i] = LetterBox(tips, picture->tipCount, i, size.cx + 2, size.cy + 2, picture->box);
        const COLORREF fill = g_view.vertex[i].haikei;
        const COLORREF ring = IsLightPixel(PixelFromColour(fill)) ? RGB(0, 0, 0) : RGB(255, 255, 255);
        const RECT r = InPicture(picture->letter[i], picture->box);
        OutlinedText(dc, letter, r.left + 1, r.top + 1, fill, ring);
    }
    SelectObject(dc, oldFont);
}

void DrawCaption(HWND panel, CMeasurementPicture* picture, const COutlinePixel* tips)
{
    if (picture->lines.empty()) {
        picture->caption = COutlineBox();
        return;
    }
    HDC dc = picture->bitmap.dc;
    HGDIOBJ oldFont = SelectObject(dc, PanelFont(panel));
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    int labelWidth = 0;
    int textWidth = 0;
    for (const CCaptionLine& line : picture->lines) {
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, line.label.c_str(), static_cast<int>(line.label.size()), &size);
        labelWidth = size.cx > labelWidth ? size.cx : labelWidth;
        GetTextExtentPoint32W(dc, line.text.c_str(), static_cast<int>(line.text.size()), &size);
        textWidth = size.cx > textWidth ? size.cx : textWidth;
    }
    const int rows = static_cast<int>(picture->lines.size());
    const int width = 2 * kCaptionPadding + labelWidth + kCaptionColumnGap + textWidth + 2;
    const int height = 2 * kCaptionPadding + rows * metrics.tmHeight + 2;
    const int corner = FarthestCorner(picture->box, tips, picture->tipCount);
    picture->caption = CornerBox(picture->box, corner, width, height, kCaptionInset);

    // A white box in a black frame, black text: readable on any picture.
    const RECT r = InPicture(picture->caption, picture->box);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &r, white);
    FrameRect(dc, &r, black);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    int y = r.top + 1 + kCaptionPadding;
    for (const CCaptionLine& line : picture->lines) {
        TextOutW(dc, r.left + 1 + kCaptionPadding, y, line.label.c_str(), static_cast<int>(line.label.size()));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, line.text.c_str(), static_cast<int>(line.text.size()), &size);
        TextOutW(dc, r.right - 1 - kCaptionPadding - size.cx, y, line.text.c_str(),
                 static_cast<int>(line.text.size()));
        y += metrics.tmHeight;
    }
    SelectObject(dc, oldFont);
}

} // namespace

COutlineBox PictureBoxNow(COutlineShape* shape, COutlinePixel tips[3], int* tipCount)
{
    CTriangle triangle;
    MeasureTriangle(&triangle);
    const CTen& a = g_view.vertex[0];
    // The sides always; the circles as the menu has them.
    ResolveOutline(triangle, a.pointX, a.pointY, true, g_view.circles, a.haikei, VirtualScreenBox(), shape);
    *tipCount = g_view.vertex[2].show ? 3 : 2;
    for (int i = 0; i < 3; ++i) {
        tips[i].x = g_view.vertex[i].pointX;
        tips[i].y = g_view.vertex[i].pointY;
    }
    return PictureBox(tips, *tipCount, *shape, VirtualScreenBox());
}

RECT PictureRectNow()
{
    COutlineShape shape;
    COutlinePixel tips[3];
    int tipCount = 0;
    const COutlineBox box = PictureBoxNow(&shape, tips, &tipCount);
    return RECT{box.left, box.top, box.right, box.bottom};
}

void PictureCaptionNow(HWND panel, std::vector<CCaptionLine>* lines)
{
    CTriangle triangle;
    MeasureTriangle(&triangle);
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(triangle, DesktopRect(), texts, spots);
    std::wstring labels[kRowCount];
    for (int row = 0; row < kRowCount; ++row) {
        labels[row] = ControlText(panel, IDC_LABEL_FIRST + row);
    }
    wchar_t unitLabel[32] = L"";
    LoadLanguageString(IDS_PICTURE_UNIT, unitLabel, 32);
    PictureCaption(g_view.general, texts, g_view.scale, labels, unitLabel, UnitName(), lines);
}

namespace {

bool TakePicture(HWND panel, CMeasurementPicture* picture, bool stayOut)
{
    COutlinePixel tips[3];
    picture->box = PictureBoxNow(&picture->shape, tips, &picture->tipCount);
    // The centre markers shown are drawn over the picture whole, as they are on the screen: they
    // need not step out of it.
    picture->centres.clear();
    for (int i = kIncentre; i <= kExcentreC; ++i) {
        CTen& ten = *TenAt(i);
        if (ten.hwnd && IsWindowVisible(ten.hwnd) && IsMarkerWanted(ten)) {
            picture->centres.push_back(ten.hwnd);
        }
    }
    // So is the outline where the screen shows nothing of it but pixels of the sides and circles
    // drawn: the shape it shows lies within the picture's, and has been on the screen for a while.
    std::vector<HWND> drawnOver = picture->centres;
    if (OutlineWindow() && OutlineWithin(picture->shape) && OutlineSettledOnScreen()) {
        drawnOver.push_back(OutlineWindow());
    }
    const RECT area = {picture->box.left, picture->box.top, picture->box.right, picture->box.bottom};
    if (IsRectEmpty(&area) || !CaptureBeneathKowrelStayingOut(area, drawnOver, &picture->bitmap)) {
        StepBackIn();
        picture->bitmap = CPixelBitmap();
        return false;
    }

    // In the screen's order: the outline under the centre markers, the letters and the caption on top.
    std::vector<COutlinePixel> room;
    DrawOutlineOnPicture(picture->shape, picture->box, picture->bitmap.bits, &room);
    for (int i = kIncentre; i <= kExcentreC; ++i) {
        CTen& ten = *TenAt(i);
        if (std::find(picture->centres.begin(), picture->centres.end(), ten.hwnd) != picture->centres.end()) {
            DrawMarker(ten.hwnd, ten, *picture);
        }
    }
    DrawLetters(picture, tips);
    PictureCaptionNow(panel, &picture->lines);
    DrawCaption(panel, picture, tips);
    GdiFlush();
    if (!stayOut) {
        StepBackIn();
    }
    return true;
}

} // namespace

bool TakeMeasurementPicture(HWND panel, CMeasurementPicture* picture)
{
    return TakePicture(panel, picture, false);
}

bool TakeMeasurementPictureStayingOut(HWND panel, CMeasurementPicture* picture)
{
    return TakePicture(panel, picture, true);
}

void FreeMeasurementPicture(CMeasurementPicture* picture)
{
    FreePixelBitmap(&picture->bitmap);
    picture->lines.clear();
    picture->centres.clear();
}
