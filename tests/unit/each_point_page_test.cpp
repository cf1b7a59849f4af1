// The each-point page on a hidden frame: initialisation from the record, its controls, tips,
// swatches and teardown. The colour picker itself is driven in the ui tests.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "res/language.h"
#include <string>
#include <vector>
#include "core/view.h"
#include "options/each_point_page.h"
#include "options/tooltip.h"
#include "res/resource.h"
#include "support/each_point_host.h"
#include "support/win_test.h"

namespace {

// The view and the three transparency globals outlive a test, so the fixture sets them before and
// puts them back after. A test may therefore change them freely, as the FillIndicate one does,
// without restoring anything itself.
class EachPointPage : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        layeredAvailable = true;
        layeredDesig = true;
        layeredAlpha = 191;
    }
    void TearDown() override
    {
        layeredAvailable = false;
        layeredDesig = false;
        layeredAlpha = 191;
        ResetView();
    }
};

// Reads the control's own enabled state. Comparing with FALSE gives a real bool, which the tests
// can match against expressions such as available && desig.
bool Enabled(HWND page, int id)
{
    return IsWindowEnabled(GetDlgItem(page, id)) != FALSE;
}

// The page procedure's own answer (SendMessageW to a dialog gives DWLP_MSGRESULT instead).
INT_PTR Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The direct call returns the handled flag itself: TRUE when the page has dealt with the
    // message, FALSE when it leaves it alone. Tests that need just the effect may use
    // SendMessageW.
    return EachPointPageProc(page, message, wParam, lParam);
}

LRESULT Trackbar(HWND page, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendDlgItemMessageW(page, IDC_LAYERED_ALPHA, message, wParam, lParam);
}

// Swatch controls in picture order, and the colour group each one shows.
struct SwatchCase {
    int control;
    const wchar_t* label;
    // Returns a reference into the record, so a test uses the same entry to set a group's colours
    // before the page draws them. The lambdas in the table capture nothing, which lets them
    // convert to this plain function pointer.
    CColorGroup& (*colours)(COptionIndicate&);
};

// Lets a group that also has a show flag be handled as a bare colour pair, beginning at haikei.
// This depends on mojiIro following haikei exactly as in CColorGroup; a field put between them
// would make the tests write the wrong member.
template <class Group>
CColorGroup& AsPair(Group& g)
{
    return *reinterpret_cast<CColorGroup*>(&g.haikei);
}

// The order must stay that of the record's pictures array, because the tests use one index for
// both: entry 6, for example, is IDC_SWATCH_H and is checked against pictures[6].
const SwatchCase kSwatchCases[9] = {
    {IDC_SWATCH_MODEL, L"×", [](COptionIndicate& r) -> CColorGroup& { return r.model; }},
    {IDC_SWATCH_A, L"Ａ", [](COptionIndicate& r) -> CColorGroup& { return r.vertexA; }},
    {IDC_SWATCH_B, L"Ｂ", [](COptionIndicate& r) -> CColorGroup& { return r.vertexB; }},
    {IDC_SWATCH_C, L"Ｃ", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.vertexC); }},
    {IDC_SWATCH_I, L"Ｉ", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.incentre); }},
    {IDC_SWATCH_O, L"Ｏ", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.circumcentre); }},
    {IDC_SWATCH_H, L"Ｈ", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.orthocentre); }},
    {IDC_SWATCH_G, L"Ｇ", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.centroid); }},
    {IDC_SWATCH_EX, L"IA", [](COptionIndicate& r) -> CColorGroup& { return AsPair(r.excentre); }},
};

// Points of the 17 x 28 swatch: outside the shape, inside the tip, inside the disc beside the label.
const POINT kBackground[] = {{16, 0}, {16, 27}, {0, 27}, {8, 2}};
const POINT kTipInside[] = {{2, 8}, {3, 12}, {6, 10}};
const POINT kDiscEdge[] = {{1, 19}, {14, 16}};

// Checks that a swatch shows the marker shape in haikei with its label in mojiIro.
void ExpectSwatch(const CMyPicture& picture, COLORREF haikei, COLORREF mojiIro)
{
    ASSERT_NE(nullptr, picture.bitmap);
    // The area round the shape is expected in the dialog's button-face colour, which is why a
    // swatch has to be redrawn when system colours change. The mask keeps just the three colour
    // bytes for the comparison.
    const COLORREF face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    for (const POINT& p : kBackground) {
        EXPECT_EQ(face, BitmapPixel(picture.bitmap, p.x, p.y)) << p.x << "," << p.y;
    }
    for (const POINT& p : kTipInside) {
        EXPECT_EQ(haikei, BitmapPixel(picture.bitmap, p.x, p.y)) << p.x << "," << p.y;
    }
    for (const POINT& p : kDiscEdge) {
        EXPECT_EQ(haikei, BitmapPixel(picture.bitmap, p.x, p.y)) << p.x << "," << p.y;
    }
    // Where the label's strokes fall depends on the font, so any one pixel in the text colour is
    // enough. The check tells something only if mojiIro differs from both haikei and the face
    // colour, so callers choose such colours.
    EXPECT_TRUE(AnyPixel(picture.bitmap, mojiIro)) << "label not drawn";
}

} // namespace

TEST_F(EachPointPage, FillIndicateCopiesTheLiveSettings)
{
    // The alpha of 77 is neither the fixture's 191 nor the 255 a new record starts with, so
    // finding it in the record proves that it was copied.
    layeredAvailable = false;
    layeredDesig = true;
    layeredAlpha = 77;
    for (int i = 0; i < kMarkerCount; ++i) {
        CTen* ten = TenAt(i);
        // Each marker's colours carry its index, so a mix-up between markers shows. Model must
        // have red 10 from index 0, VertexA red 12 from index 2, and VertexB text green 53 from
        // index 3.
        ten->haikei = RGB(10 + i, 20, 30);
        ten->mojiIro = RGB(40, 50 + i, 60);
        ten->show = (i % 2) == 0;
    }
    g_view.vertex[2].show = false;
    g_view.excentre[1].show = true;    // IB and IC are not read: IA speaks for the three

    COptionIndicate record(g_view.makeIro);
    FillIndicate(record);

    EXPECT_FALSE(record.layeredAvailable);
    EXPECT_TRUE(record.layeredDesig);
    EXPECT_EQ(77, record.layeredAlpha);
    EXPECT_EQ(RGB(10, 20, 30), record.model.haikei);
    EXPECT_EQ(RGB(40, 50, 60), record.model.mojiIro);
    EXPECT_EQ(RGB(12, 20, 30), record.vertexA.haikei);
    EXPECT_EQ(RGB(40, 53, 60), record.vertexB.mojiIro);
    const CShowColorGroup* groups[6] = {&record.vertexC, &record.incentre, &record.circumcentre,
                                        &record.orthocentre, &record.centroid, &record.excentre};
    // Runs parallel to the groups above: entry i names the marker whose show flag and colours must
    // have reached groups[i]. Both lists have to be changed together.
    const int sources[6] = {kVertexC, kIncentre, kCircumcentre, kOrthocentre, kCentroid, kExcentreA};
    for (int i = 0; i < 6; ++i) {
        const CTen& ten = *TenAt(sources[i]);
        EXPECT_EQ(ten.show, groups[i]->show) << i;
        EXPECT_EQ(ten.haikei, groups[i]->haikei) << i;
        EXPECT_EQ(ten.mojiIro, groups[i]->mojiIro) << i;
    }
    EXPECT_FALSE(record.vertexC.show);
    // IB was switched on above while IA is off, so a record that looked at all three excentres
    // would give true here.
    EXPECT_FALSE(record.excentre.show);
    EXPECT_EQ(g_view.makeIro, record.makeIro);
}

// The inner scope ends the record's life inside the test, which makes both halves visible:
// construction enters the tooltip in slot 2, and destruction empties the slot again so that no
// pointer to a dead record stays behind.
TEST_F(EachPointPage, RecordRegistersItsTooltipSlot)
{
    {
        COptionIndicate record(g_view.makeIro);
        EXPECT_EQ(2, record.tooltip.slot);
        EXPECT_EQ(&record.tooltip, g_tooltipSlot[2]);
        EXPECT_EQ(255, record.layeredAlpha);
        EXPECT_TRUE(record.vertexC.show);
        EXPECT_FALSE(record.excentre.show);
        EXPECT_EQ(RGB(128, 0, 0), record.model.haikei);
        EXPECT_EQ(RGB(0, 128, 0), record.centroid.haikei);
    }
    EXPECT_EQ(nullptr, g_tooltipSlot[2]);
}

// The percentage is cut, not rounded: 191 * 100 / 255 is 74.9 and gives 74%, 254 gives 99.6 and so
// 99%, and 1 gives 0%. Of the whole range, 255 alone reads 100%.
TEST(EachPointText, PercentAndTrackbarPosition)
{
    const struct {
        int alpha;
        const wchar_t* text;
    } cases[] = {{255, L"100%"}, {191, L"74%"}, {128, L"50%"}, {0, L"0%"}, {1, L"0%"}, {254, L"99%"}};
    for (const auto& c : cases) {
        wchar_t text[8];
        FormatAlphaPercent(c.alpha, text);
        EXPECT_STREQ(c.text, text) << c.alpha;
    }
    EXPECT_EQ(0, AlphaFromPosition(0));
    EXPECT_EQ(200, AlphaFromPosition(200));
    // Positions past the end are held at 255. As an unsigned number -1 is the largest value there
    // is, so it ends at 255 too and not at 0.
    EXPECT_EQ(255, AlphaFromPosition(256));
    EXPECT_EQ(255, AlphaFromPosition(-1));    // taken as unsigned
}

TEST_F(EachPointPage, InitialisesTransparencyControlsFromTheRecord)
{
    const struct {
        bool available;
        bool desig;
        int alpha;
        const wchar_t* label;
    } cases[] = {
        {false, false, 255, L"100%"},
        {false, true, 191, L"74%"},
        {true, false, 128, L"50%"},
        {true, true, 0, L"0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available << c.desig << " alpha " << c.alpha);
        CEachPointHost host;
        // The record is filled before OpenPage because the page takes its controls' state from it
        // while initialising. A fresh host for each case keeps one case's window and change count
        // out of the next.
        host.record->layeredAvailable = c.available;
        host.record->layeredDesig = c.desig;
        host.record->layeredAlpha = c.alpha;
        HWND page = host.OpenPage();
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(host.frame, GetParent(page));

        // The box shows the stored choice even where transparency is not available; availability
        // decides whether it can be used, not what it says.
        EXPECT_EQ(c.desig ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(page, IDC_LAYERED_DESIG));
        EXPECT_EQ(0, Trackbar(page, TBM_GETRANGEMIN));
        EXPECT_EQ(255, Trackbar(page, TBM_GETRANGEMAX));
        EXPECT_EQ(8, Trackbar(page, TBM_GETPAGESIZE));
        EXPECT_EQ(1, Trackbar(page, TBM_GETLINESIZE));
        EXPECT_EQ(c.alpha, Trackbar(page, TBM_GETPOS));
        EXPECT_EQ(c.label, ItemText(page, IDC_LAYERED_PERCENT));

        // Two levels of enabling: the box and its group need availability alone, while the
        // trackbar and its percentage need the box ticked as well. With available true and desig
        // false, just the first two are enabled.
        EXPECT_EQ(c.available, Enabled(page, IDC_LAYERED_DESIG));
        EXPECT_EQ(c.available, Enabled(page, IDC_LAYERED_GROUP));
        EXPECT_EQ(c.available && c.desig, Enabled(page, IDC_LAYERED_ALPHA));
        EXPECT_EQ(c.available && c.desig, Enabled(page, IDC_LAYERED_PERCENT));
        EXPECT_EQ(0, host.TakeChanges()) << "initialising is no edit";
    }
}

TEST_F(EachPointPage, ShowCheckBoxesFollowAndSetTheirFields)
{
    const struct {
        int control;
        CShowColorGroup COptionIndicate::*group;
    } cases[] = {
        {IDC_SHOW_C, &COptionIndicate::vertexC},
        {IDC_SHOW_I, &COptionIndicate::incentre},
        {IDC_SHOW_O, &COptionIndicate::circumcentre},
        {IDC_SHOW_H, &COptionIndicate::orthocentre},
        {IDC_SHOW_G, &COptionIndicate::centroid},
        {IDC_SHOW_EX, &COptionIndicate::excentre},
    };
    CEachPointHost host;
    for (size_t i = 0; i < 6; ++i) {
        (host.record->*cases[i].group).show = (i % 2) == 1;
    }
    HWND page = host.OpenPage();
    for (size_t i = 0; i < 6; ++i) {
        const int id = cases[i].control;
        const bool before = (i % 2) == 1;
        EXPECT_EQ(before ? BST_CHECKED : BST_UNCHECKED, IsDlgButtonChecked(page, id)) << id;
        // CheckDlgButton changes the box without sending a notification, so the click is sent by
        // hand. It must come after the change, since the page reads the box's new state when the
        // click arrives.
        CheckDlgButton(page, id, before ? BST_UNCHECKED : BST_CHECKED);
        EXPECT_EQ(TRUE, Proc(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(GetDlgItem(page, id))));
        EXPECT_EQ(!before, (host.record->*cases[i].group).show) << id;
        EXPECT_EQ(1, host.TakeChanges()) << id;
    }
    // Any state other than unchecked counts as shown.
    CheckDlgButton(page, IDC_SHOW_I, BST_INDETERMINATE);
    // BN_CLICKED is 0, so the bare control id is the same wParam as MAKEWPARAM(id, BN_CLICKED).
    // The null control handle shows that the page goes by the id.
    Proc(page, WM_COMMAND, IDC_SHOW_I, 0);
    EXPECT_TRUE(host.record->incentre.show);

    // Clicks on a swatch and on OK are not handled by the page, so its procedure must answer FALSE
    // for them.
    EXPECT_EQ(FALSE, Proc(page, WM_COMMAND, IDC_SWATCH_A, 0));
    EXPECT_EQ(FALSE, Proc(page, WM_COMMAND, IDOK, 0));
}

TEST_F(EachPointPage, TransparencyBoxEnablesTrackbarAndLabel)
{
    // The record follows the box in both passes, but the trackbar and label become enabled only
    // when transparency is available too.
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        CEachPointHost host;
        host.record->layeredAvailable = available;
        host.record->layeredDesig = false;
        host.record->layeredAlpha = 128;
        HWND page = host.OpenPage();

        CheckDlgButton(page, IDC_LAYERED_DESIG, BST_CHECKED);
        SendMessageW(page, WM_COMMAND, IDC_LAYERED_DESIG, 0);
        EXPECT_TRUE(host.record->layeredDesig);
        EXPECT_EQ(available, Enabled(page, IDC_LAYERED_ALPHA));
        EXPECT_EQ(available, Enabled(page, IDC_LAYERED_PERCENT));
        EXPECT_EQ(128, Trackbar(page, TBM_GETPOS)) << "enabling keeps the value";
        EXPECT_EQ(L"50%", ItemText(page, IDC_LAYERED_PERCENT));
        // TakeChanges starts counting afresh at each call, so the 1 here and the 1 after unticking
        // are separate edits, one for each click.
        EXPECT_EQ(1, host.TakeChanges());

        CheckDlgButton(page, IDC_LAYERED_DESIG, BST_UNCHECKED);
        SendMessageW(page, WM_COMMAND, IDC_LAYERED_DESIG, 0);
        EXPECT_FALSE(host.record->layeredDesig);
        EXPECT_FALSE(Enabled(page, IDC_LAYERED_ALPHA));
        EXPECT_FALSE(Enabled(page, IDC_LAYERED_PERCENT));
        EXPECT_EQ(1, host.TakeChanges());
    }
}

TEST_F(EachPointPage, TrackbarScrollSetsAlphaAndLabel)
{
    CEachPointHost host;
    HWND page = host.OpenPage();
    HWND trackbar = GetDlgItem(page, IDC_LAYERED_ALPHA);
    const struct {
        int position;
        int scrollCode;
        const wchar_t* label;
    } cases[] = {{0, TB_THUMBTRACK, L"0%"}, {128, TB_THUMBPOSITION, L"50%"}, {255, TB_ENDTRACK, L"100%"}, {64, SB_LINERIGHT, L"25%"}};
    for (const auto& c : cases) {
        // TBM_SETPOS moves the slider without sending WM_HSCROLL, so the test sends it. The
        // position is given both in the slider and in the message's high word. For 64 the label is
        // 64 * 100 / 255 = 25.1, cut to 25%.
        Trackbar(page, TBM_SETPOS, TRUE, c.position);
        EXPECT_EQ(TRUE, Proc(page, WM_HSCROLL, MAKEWPARAM(c.scrollCode, c.position),
                                     reinterpret_cast<LPARAM>(trackbar)));
        EXPECT_EQ(c.position, host.record->layeredAlpha);
        EXPECT_EQ(c.label, ItemText(page, IDC_LAYERED_PERCENT));
        EXPECT_EQ(1, host.TakeChanges());
    }
    // Scrolling of any other control is not the page's business.
    Trackbar(page, TBM_SETPOS, TRUE, 10);
    EXPECT_EQ(FALSE, Proc(page, WM_HSCROLL, SB_LINERIGHT, 0));
    EXPECT_EQ(FALSE, Proc(page, WM_HSCROLL, SB_LINERIGHT,
                                  reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_LAYERED_DESIG))));
    // The slider now stands at 10, yet the record keeps the 64 of the last case: a scroll message
    // with no control handle, or with another control's, must not make the page read the slider.
    EXPECT_EQ(64, host.record->layeredAlpha);
    EXPECT_EQ(0, host.TakeChanges());
}

TEST_F(EachPointPage, SwatchesShowEachGroupsColours)
{
    CEachPointHost host;
    for (int i = 0; i < 9; ++i) {
        CColorGroup& pair = kSwatchCases[i].colours(*host.record);
        // Colours are distinct for each index and stay within a byte: the last swatch, i = 8, gets
        // green 40 + 160 = 200 and text blue 80. A swatch drawn from a neighbour's group would
        // fail.
        pair.haikei = RGB(0, 40 + 20 * i, 128);
        pair.mojiIro = RGB(255, 255, 10 * i);
    }
    HWND page = host.OpenPage();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const CMyPicture& picture = host.record->pictures[i];
        EXPECT_EQ(kSwatchCases[i].control, picture.controlId);
        EXPECT_STREQ(kSwatchCases[i].label, picture.label);
        BITMAP info = {};
        ASSERT_NE(0, GetObjectW(picture.bitmap, sizeof(info), &info));
        EXPECT_EQ(17, info.bmWidth);
        EXPECT_EQ(28, info.bmHeight);
        // The control must hold the very handle kept in the record, not a copy. The bitmap
        // therefore has to live as long as the control shows it, and the page is the one to free
        // it.
        EXPECT_EQ(reinterpret_cast<LRESULT>(picture.bitmap),
                  SendDlgItemMessageW(page, picture.controlId, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ExpectSwatch(picture, RGB(0, 40 + 20 * i, 128), RGB(255, 255, 10 * i));
    }
}

TEST_F(EachPointPage, SystemColourChangeRedrawsAllNine)
{
    CEachPointHost host;
    HWND page = host.OpenPage();
    // The page learns of these colours only by redrawing from the record.
    for (int i = 0; i < 9; ++i) {
        // These are changed after the page has drawn its first swatches, so the bitmaps still show
        // the old colours until the message below.
        CColorGroup& pair = kSwatchCases[i].colours(*host.record);
        pair.haikei = RGB(200, 10 * i, 0);
        pair.mojiIro = RGB(0, 0, 250 - i);
    }
    EXPECT_EQ(TRUE, Proc(page, WM_SYSCOLORCHANGE, 0, 0));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        ExpectSwatch(host.record->pictures[i], RGB(200, 10 * i, 0), RGB(0, 0, 250 - i));
    }
}

TEST_F(EachPointPage, TipTextsByStringNumber)
{
    const struct {
        int control;
        int text;
    } tips[] = {
        {IDC_COLOR_A, 300}, {IDC_TEXT_A, 301}, {IDC_COLOR_B, 302}, {IDC_TEXT_B, 303},
        {IDC_COLOR_C, 304}, {IDC_TEXT_C, 305}, {IDC_COLOR_MODEL, 306}, {IDC_TEXT_MODEL, 307},
        {IDC_SHOW_C, 320}, {IDC_SHOW_I, 321}, {IDC_SHOW_O, 322}, {IDC_SHOW_H, 323},
        {IDC_SHOW_G, 324}, {IDC_SHOW_EX, 325},
    };
    CEachPointHost host;
    HWND page = host.OpenPage();
    std::vector<HWND> children;
    // The vector travels through the LPARAM because a lambda used as a callback cannot capture.
    // Returning TRUE keeps the enumeration going to the last child.
    EnumChildWindows(page, [](HWND child, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&children));
    ASSERT_EQ(44u, children.size()) << "every control of template 143";

    int withTip = 0;
    for (HWND child : children) {
        const int id = GetDlgCtrlID(child);
        // Zero stands for a control without a tip. Walking all the children, not just the table,
        // also proves that the remaining controls give no text.
        int expected = 0;
        for (const auto& t : tips) {
            if (t.control == id) {
                expected = t.text;
            }
        }
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = page;
        // With TTF_IDISHWND the tool is identified by its window handle, so the page must get the
        // control id from that handle before it can choose a string.
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(child);
        info.hdr.code = TTN_GETDISPINFOW;
        info.uFlags = TTF_IDISHWND;
        const INT_PTR handled = Proc(page, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        if (expected) {
            ++withTip;
            EXPECT_EQ(TRUE, handled) << id;
            // The structure starts zeroed, so lpszText equals szText only if the page set it. The
            // text has to be copied into the structure's own buffer, which the comparison below
            // reads.
            EXPECT_EQ(info.szText, info.lpszText) << id;
            int length = 0;
            const wchar_t* text = LanguageString(kLanguageJapanese, expected, &length);
            ASSERT_GT(length, 0) << id;
            // The string comes as a pointer and a length, so the expected text is built from both
            // and does not count on a terminating null.
            EXPECT_EQ(std::wstring(text, length), info.szText) << id;
        } else {
            EXPECT_EQ(FALSE, handled) << id;
            EXPECT_EQ(nullptr, info.lpszText) << id;
        }
    }
    // Matches the 14 entries of the table. A table entry whose control is not on the page would
    // otherwise go unnoticed, since the loop walks the children.
    EXPECT_EQ(14, withTip);

    NMHDR other = {page, 0, static_cast<UINT>(TTN_SHOW)};
    EXPECT_EQ(FALSE, Proc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&other)));
}

TEST_F(EachPointPage, TeardownFreesBitmapsAndKeepsTheRecord)
{
    CEachPointHost host;
    HWND page = host.OpenPage();
    host.record->orthocentre.haikei = RGB(1, 2, 3);
    HBITMAP bitmaps[9];
    for (int i = 0; i < 9; ++i) {
        // The handles are saved before closing because teardown clears the record's fields;
        // without the copies there would be nothing left to ask whether the bitmaps were deleted.
        bitmaps[i] = host.record->pictures[i].bitmap;
        ASSERT_EQ(static_cast<DWORD>(OBJ_BITMAP), GetObjectType(bitmaps[i]));
    }
    host.ClosePage();
    EXPECT_FALSE(IsWindow(page));
    // Closing the page ends the page's windows and bitmaps, not the record: the global pointer
    // must still lead to it, with the colour edited above intact.
    EXPECT_EQ(host.record, g_optionIndicate);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(nullptr, host.record->pictures[i].bitmap) << i;
        EXPECT_EQ(0, host.record->pictures[i].controlId) << i;
        // GetObjectType returns 0 for a handle that is no longer a GDI object, so this shows the
        // bitmap was deleted and not merely dropped from the record.
        EXPECT_EQ(0u, GetObjectType(bitmaps[i])) << i << " bitmap still alive";
    }
    EXPECT_EQ(RGB(1, 2, 3), host.record->orthocentre.haikei);

    // A new page, as after switching tabs and back, starts again from the record.
    host.OpenPage();
    EXPECT_EQ(IDC_SWATCH_H, host.record->pictures[6].controlId);
    // The edited background was never drawn by the first page, so seeing it here means the new
    // page drew from the record. White is the text colour this group had from the start, as the
    // test changes haikei alone.
    ExpectSwatch(host.record->pictures[6], RGB(1, 2, 3), RGB(255, 255, 255));
}
