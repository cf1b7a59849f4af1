/*
 * Runs a settings page that edits marker colours, visibility and opacity in a record, leaving the
 * markers themselves alone. FillIndicate copies the current state into the record. The page
 * procedure reaches the record through g_optionIndicate, which must be set before the page is
 * created or its controls stay unfilled. Constant tables tie control ids to picture numbers, and
 * an edit changes the record and then posts WM_APP_PAGE_CHANGED to the parent. The swatch bitmaps
 * exist from WM_INITDIALOG to WM_DESTROY.
 */
#include "options/each_point_page.h"
#include "res/language.h"
#include <stdio.h>
#include <commctrl.h>
#include "core/view.h"
#include "options/dpi_follow.h"
#include "options/page_placement.h"
#include "res/resource.h"

namespace {

const int kPictureCount = 9;

// Swatches in picture order: 0 reference, 1 to 3 the vertices, 4 to 7 I, O, H, G, 8 the excentres.
struct CSwatchEntry {
    int control;
    int labelString;
};
// The position in this table is the picture number used by the other tables and by PictureColours,
// so a changed order would draw a swatch in another marker's colours. The label ids are formed as
// in CTen::Create, so a swatch carries its marker's own label.
const CSwatchEntry kSwatches[kPictureCount] = {
    {IDC_SWATCH_MODEL, IDS_MARKER_LABEL_FIRST + kModelA},
    {IDC_SWATCH_A, IDS_MARKER_LABEL_FIRST + kVertexA},
    {IDC_SWATCH_B, IDS_MARKER_LABEL_FIRST + kVertexB},
    {IDC_SWATCH_C, IDS_MARKER_LABEL_FIRST + kVertexC},
    {IDC_SWATCH_I, IDS_MARKER_LABEL_FIRST + kIncentre},
    {IDC_SWATCH_O, IDS_MARKER_LABEL_FIRST + kCircumcentre},
    {IDC_SWATCH_H, IDS_MARKER_LABEL_FIRST + kOrthocentre},
    {IDC_SWATCH_G, IDS_MARKER_LABEL_FIRST + kCentroid},
    {IDC_SWATCH_EX, IDS_MARKER_LABEL_FIRST + kExcentreA},
};

struct CColourButton {
    int control;
    int picture;
    bool text;    // edits mojiIro, else haikei
};
// Searched by control id, so the order is free, but the picture numbers must agree with kSwatches.
const CColourButton kColourButtons[] = {
    {IDC_COLOR_A, 1, false}, {IDC_TEXT_A, 1, true},
    {IDC_COLOR_B, 2, false}, {IDC_TEXT_B, 2, true},
    {IDC_COLOR_C, 3, false}, {IDC_TEXT_C, 3, true},
    {IDC_COLOR_MODEL, 0, false}, {IDC_TEXT_MODEL, 0, true},
    {IDC_COLOR_I, 4, false}, {IDC_TEXT_I, 4, true},
    {IDC_COLOR_O, 5, false}, {IDC_TEXT_O, 5, true},
    {IDC_COLOR_H, 6, false}, {IDC_TEXT_H, 6, true},
    {IDC_COLOR_G, 7, false}, {IDC_TEXT_G, 7, true},
    {IDC_COLOR_EX, 8, false}, {IDC_TEXT_EX, 8, true},
};

struct CShowBox {
    int control;
    int picture;
};
// Pictures 0 to 2 have no box: their groups in the record hold two colours and no show flag.
const CShowBox kShowBoxes[] = {
    {IDC_SHOW_C, 3}, {IDC_SHOW_I, 4}, {IDC_SHOW_O, 5}, {IDC_SHOW_H, 6}, {IDC_SHOW_G, 7}, {IDC_SHOW_EX, 8},
};

struct CTipEntry {
    int control;
    int text;
};
// The offsets rely on the tip strings having consecutive ids: fill then text for A, B, C and the
// reference, and the show boxes from C to the excentres. The colour buttons of the centres have no
// entry, so TipTextId returns 0 for them.
const CTipEntry kTips[] = {
    {IDC_COLOR_A, IDS_TIP_A_COLOR + 0}, {IDC_TEXT_A, IDS_TIP_A_COLOR + 1},
    {IDC_COLOR_B, IDS_TIP_A_COLOR + 2}, {IDC_TEXT_B, IDS_TIP_A_COLOR + 3},
    {IDC_COLOR_C, IDS_TIP_A_COLOR + 4}, {IDC_TEXT_C, IDS_TIP_A_COLOR + 5},
    {IDC_COLOR_MODEL, IDS_TIP_A_COLOR + 6}, {IDC_TEXT_MODEL, IDS_TIP_A_COLOR + 7},
    {IDC_SHOW_C, IDS_TIP_SHOW_C + 0}, {IDC_SHOW_I, IDS_TIP_SHOW_C + 1},
    {IDC_SHOW_O, IDS_TIP_SHOW_C + 2}, {IDC_SHOW_H, IDS_TIP_SHOW_C + 3},
    {IDC_SHOW_G, IDS_TIP_SHOW_C + 4}, {IDC_SHOW_EX, IDS_TIP_SHOW_C + 5},
};

// Points into the record instead of copying, so a write through the pair changes the record. The
// pointers are dead once the record is deleted.
struct CColourPair {
    COLORREF* haikei;
    COLORREF* mojiIro;
};

// The groups with and without a show flag are separate types with the same two colour members; the
// template lets one function serve both.
template <class Group>
CColourPair PairOf(Group& group)
{
    return CColourPair{&group.haikei, &group.mojiIro};
}

CColourPair PictureColours(COptionIndicate& record, int picture)
{
    switch (picture) {
    case 0: return PairOf(record.model);
    case 1: return PairOf(record.vertexA);
    case 2: return PairOf(record.vertexB);
    case 3: return PairOf(record.vertexC);
    case 4: return PairOf(record.incentre);
    case 5: return PairOf(record.circumcentre);
    case 6: return PairOf(record.orthocentre);
    case 7: return PairOf(record.centroid);
    default: return PairOf(record.excentre);
    }
}

// Meant for pictures 3 to 8 only. Any other number, 0 to 2 included, ends at the excentres' group.
CShowColorGroup& ShowGroup(COptionIndicate& record, int picture)
{
    switch (picture) {
    case 3: return record.vertexC;
    case 4: return record.incentre;
    case 5: return record.circumcentre;
    case 6: return record.orthocentre;
    case 7: return record.centroid;
    default: return record.excentre;
    }
}

void DrawPicture(HWND page, COptionIndicate& record, int picture)
{
    const CColourPair colours = PictureColours(record, picture);
    record.pictures[picture].Draw(page, *colours.haikei, *colours.mojiIro);
}

void PageChanged(HWND page)
{
    // Posted and not sent, so the parent handles the change after the page has finished the
    // current message.
    PostMessageW(GetParent(page), WM_APP_PAGE_CHANGED, 0, 0);
}

void WritePercent(HWND page, const COptionIndicate& record)
{
    wchar_t text[8];
    FormatAlphaPercent(record.layeredAlpha, text);
    SetDlgItemTextW(page, IDC_LAYERED_PERCENT, text);
}

void EnableAlphaControls(HWND page, const COptionIndicate& record)
{
    // The slider and its percentage need both: the feature available and its box ticked. The box
    // itself depends on availability alone.
    const BOOL enable = record.layeredAvailable && record.layeredDesig;
    EnableWindow(GetDlgItem(page, IDC_LAYERED_ALPHA), enable);
    EnableWindow(GetDlgItem(page, IDC_LAYERED_PERCENT), enable);
}

void InitPage(HWND page, COptionIndicate& record)
{
    record.tooltip.Attach(page);
    CheckDlgButton(page, IDC_LAYERED_DESIG, record.layeredDesig ? BST_CHECKED : BST_UNCHECKED);

    HWND trackbar = GetDlgItem(page, IDC_LAYERED_ALPHA);
    // The range comes before the position, because a trackbar limits the position to its range.
    // With the default range of 0 to 100, an alpha of 255 would end up at 100.
    SendMessageW(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
    SendMessageW(trackbar, TBM_SETPAGESIZE, 0, 8);
    SendMessageW(trackbar, TBM_SETLINESIZE, 0, 1);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, record.layeredAlpha);

    EnableWindow(GetDlgItem(page, IDC_LAYERED_DESIG), record.layeredAvailable);
    EnableWindow(GetDlgItem(page, IDC_LAYERED_GROUP), record.layeredAvailable);
    EnableAlphaControls(page, record);
    WritePercent(page, record);

    HDC screen = GetDC(page);
    for (int i = 0; i < kPictureCount; ++i) {
        CMyPicture& picture = record.pictures[i];
        picture.controlId = kSwatches[i].control;
        // A bitmap left from an earlier initialisation is freed before its handle is overwritten.
        if (picture.bitmap) {
            DeleteObject(picture.bitmap);
        }
        const SIZE size = SwatchSize(DialogDpi(page));
        // Made from the page's own device context; a fresh memory context would give a bitmap in
        // black and white.
        picture.bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
        LoadLanguageString(kSwatches[i].labelString, picture.label, 8);
    }
    ReleaseDC(page, screen);
    for (int i = 0; i < kPictureCount; ++i) {
        DrawPicture(page, record, i);
    }

    for (const CShowBox& box : kShowBoxes) {
        CheckDlgButton(page, box.control, ShowGroup(record, box.picture).show ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Lets the user pick one colour and stores it in the record. A cancelled pick leaves the local
// colour as it was, so the same value is written back and the parent is still told of a change.
void OnColourButton(HWND page, const CColourButton& button)
{
    COptionIndicate* const record = g_optionIndicate;
    wchar_t caption[100] = L"";
    LoadLanguageString(button.text ? IDS_COLOR_TEXT : IDS_COLOR_FILL, caption, 100);
    CColourPair colours = PictureColours(*record, button.picture);
    COLORREF* const field = button.text ? colours.mojiIro : colours.haikei;

    CMyColorDialog dialog(record->makeIro);
    // Set before Choose, because the picker's static hook finds the caption only through this
    // pointer.
    g_colorDialog = &dialog;
    // The picker runs a nested loop in which the settings dialog may be closed, deleting the
    // record and the page: pick into a local and touch the record only if it is still there.
    COLORREF colour = *field;
    dialog.Choose(caption, page, colour);
    if (g_optionIndicate == record) {
        *field = colour;
        // The record can outlive the page. The colour is then kept, and only the drawing and the
        // notice to the parent are skipped.
        if (IsWindow(page)) {
            DrawPicture(page, *record, button.picture);
            InvalidateRect(page, nullptr, TRUE);
            PageChanged(page);
        }
    }
    g_colorDialog = nullptr;
}

// Takes the control id alone, whatever the notification code. The page's own controls return true
// even without a record, so the result tells whose control it was and not whether something
// changed.
bool OnCommand(HWND page, int id)
{
    COptionIndicate* const record = g_optionIndicate;
    for (const CColourButton& button : kColourButtons) {
        if (button.control == id) {
            if (record) {
                OnColourButton(page, button);
            }
            return true;
        }
    }
    for (const CShowBox& box : kShowBoxes) {
        if (box.control == id) {
            if (record) {
                ShowGroup(*record, box.picture).show = IsDlgButtonChecked(page, id) != BST_UNCHECKED;
                PageChanged(page);
            }
            return true;
        }
    }
    if (id == IDC_LAYERED_DESIG) {
        if (record) {
            record->layeredDesig = IsDlgButtonChecked(page, id) == BST_CHECKED;
            // The slider follows the box at once, so it cannot be moved while the feature is
            // switched off.
            EnableAlphaControls(page, *record);
            PageChanged(page);
        }
        return true;
    }
    return false;
}

void OnTrackbar(HWND page, COptionIndicate& record)
{
    // The position is asked of the trackbar, since WM_HSCROLL carries it only for thumb movements
    // and not for clicks or keys.
    record.layeredAlpha = AlphaFromPosition(SendDlgItemMessageW(page, IDC_LAYERED_ALPHA, TBM_GETPOS, 0, 0));
    WritePercent(page, record);
    PageChanged(page);
}

bool OnTipText(NMTTDISPINFOW& info)
{
    // idFrom is read as the control's window handle, as tooltips report it for tools registered by
    // window, so the control id has to be fetched from it.
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(info.hdr.idFrom));
    const int text = TipTextId(id);
    if (text == 0) {
        return false;
    }
    // The text itself, in the program's language: a string id would be looked up in any language.
    info.hinst = nullptr;
    info.szText[0] = L'\0';
    // 80 is the full size of the buffer inside the notification structure. Pointing lpszText at
    // that buffer means the text needs no storage of its own.
    LoadLanguageString(static_cast<UINT>(text), info.szText, 80);
    info.lpszText = info.szText;
    return true;
}

// Frees what belongs to the page and leaves the edited values in the record. The handles are set
// to null so that a later InitPage does not delete them a second time.
void TearDown(COptionIndicate& record)
{
    record.tooltip.Detach();
    for (CMyPicture& picture : record.pictures) {
        picture.controlId = 0;
        if (picture.bitmap) {
            DeleteObject(picture.bitmap);
            picture.bitmap = nullptr;
        }
    }
}

} // namespace

// The values here are starting defaults that FillIndicate replaces. customColours is kept as a
// pointer, so the array must outlive the record, and the picker edits it directly.
COptionIndicate::COptionIndicate(COLORREF* customColours)
    : layeredAvailable(false),
      layeredDesig(false),
      layeredAlpha(255),
      model{RGB(128, 0, 0), RGB(255, 255, 255)},
      vertexA{RGB(255, 0, 0), RGB(255, 255, 255)},
      vertexB{RGB(255, 0, 0), RGB(255, 255, 255)},
      vertexC{true, RGB(255, 0, 0), RGB(255, 255, 255)},
      incentre{false, RGB(0, 128, 0), RGB(255, 255, 255)},
      circumcentre{false, RGB(0, 128, 0), RGB(255, 255, 255)},
      orthocentre{false, RGB(0, 128, 0), RGB(255, 255, 255)},
      centroid{false, RGB(0, 128, 0), RGB(255, 255, 255)},
      excentre{false, RGB(0, 128, 0), RGB(255, 255, 255)},
      makeIro(customColours)
{
    // There is one slot for this page, so a newer record takes it over. That is why the destructor
    // clears the slot only if it still points to its own tooltip.
    tooltip.slot = 2;
    g_tooltipSlot[2] = &tooltip;
}

COptionIndicate::~COptionIndicate()
{
    // The hook slot must not keep pointing at a dead record.
    if (g_tooltipSlot[2] == &tooltip) {
        g_tooltipSlot[2] = nullptr;
    }
}

void FillIndicate(COptionIndicate& record)
{
    record.layeredAvailable = layeredAvailable;
    record.layeredDesig = layeredDesig;
    record.layeredAlpha = layeredAlpha;
    record.model = CColorGroup{g_view.model[0].haikei, g_view.model[0].mojiIro};
    record.vertexA = CColorGroup{g_view.vertex[0].haikei, g_view.vertex[0].mojiIro};
    record.vertexB = CColorGroup{g_view.vertex[1].haikei, g_view.vertex[1].mojiIro};
    // The two arrays are paired by index and must keep the same order. The first excentre speaks
    // for all of them, as they share one group in the record.
    const CTen* const shown[6] = {
        &g_view.vertex[2], &g_view.incentre, &g_view.circumcentre,
        &g_view.orthocentre, &g_view.centroid, &g_view.excentre[0],
    };
    CShowColorGroup* const groups[6] = {
        &record.vertexC, &record.incentre, &record.circumcentre,
        &record.orthocentre, &record.centroid, &record.excentre,
    };
    for (int i = 0; i < 6; ++i) {
        *groups[i] = CShowColorGroup{shown[i]->show, shown[i]->haikei, shown[i]->mojiIro};
    }
}

void FormatAlphaPercent(int alpha, wchar_t (&text)[8])
{
    // Whole-number division rounds down: 128 gives 50% and 254 gives 99%, so only the full 255
    // shows 100%. The longest text for 0 to 255 takes five places with its null.
    swprintf_s(text, 8, L"%d%%", alpha * 100 / 255);
}

int AlphaFromPosition(LRESULT position)
{
    // The unsigned conversion lets one comparison catch both ends: 300 becomes 255, and so does
    // -1, which turns into a very large number.
    const unsigned value = static_cast<unsigned>(position);
    return value > 255 ? 255 : static_cast<int>(value);
}

// Returns 0 for a control without a tip, which OnTipText takes as a request it does not answer.
int TipTextId(int controlId)
{
    for (const CTipEntry& tip : kTips) {
        if (tip.control == controlId) {
            return tip.text;
        }
    }
    return 0;
}

INT_PTR CALLBACK EachPointPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read afresh for each message, because the record may have been deleted since the last one.
    // The branches that use it check for null first.
    COptionIndicate* const record = g_optionIndicate;
    switch (message) {
    case WM_INITDIALOG:
        PlacePage(reinterpret_cast<HWND>(lParam), page);
        if (record) {
            InitPage(page, *record);
        }
        return TRUE;
    case WM_COMMAND:
        return OnCommand(page, LOWORD(wParam)) ? TRUE : FALSE;
    case WM_HSCROLL:
        // Other scrolling controls send the same message, so the sender is compared before the
        // alpha is read.
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(page, IDC_LAYERED_ALPHA)) {
            return FALSE;
        }
        if (record) {
            OnTrackbar(page, *record);
        }
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code is checked before the cast: other notifications come with other structures, and
        // OnTipText writes into this one.
        if (!header || header->code != TTN_GETDISPINFOW) {
            return FALSE;
        }
        return OnTipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam)) ? TRUE : FALSE;
    }
    case WM_SYSCOLORCHANGE:
    case WM_DPICHANGED_AFTERPARENT:
        // New system colours, or the dialog moved to a monitor of another scale: the swatches
        // drawn again, at the dialog's scale.
        if (record) {
            for (int i = 0; i < kPictureCount; ++i) {
                DrawPicture(page, *record, i);
            }
        }
        return TRUE;
    case WM_PAINT:
        PaintPage(page);
        return TRUE;
    case WM_DESTROY:
        if (record) {
            TearDown(*record);
        }
        return TRUE;
    default:
        return FALSE;
    }
}
