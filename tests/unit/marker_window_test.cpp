// Hidden marker windows: shape, size and position, painting, translucency, messages.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "marker/marker_shape.h"
#include "marker/marker_window.h"
#include "res/resource.h"
#include "support/marker_fixture.h"
#include "support/win_test.h"

namespace {

// Each test creates markers that report to owner, drives them by calls or messages, and compares
// the record with what Windows says about the window. TearDown runs before the fixture's members
// are destroyed, so the markers go while their owner still exists.
class MarkerWindowTest : public testing::Test {
protected:
    void TearDown() override { DestroyMarkers(); }
    CTestOwner owner;
};

// The window's region in window coordinates; the caller deletes it. kind gets GetWindowRgn's result.
HRGN WindowRegion(HWND hwnd, int* kind)
{
    // GetWindowRgn copies into a region that must already exist. The handle is returned even when
    // kind is ERROR, so the caller has to delete it in either case.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    *kind = GetWindowRgn(hwnd, region);
    return region;
}

// Whether one of the eight pixels around the tip belongs to the shape.
bool TouchesTip(HRGN region, const CTen& ten)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The tip's own pixel is skipped, since the shape leaves it open and the tests check
            // it separately. tipX and tipY are window coordinates, as the region is.
            if ((dx != 0 || dy != 0) && PtInRegion(region, ten.tipX + dx, ten.tipY + dy)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(MarkerWindowTest, ShapePutsTheTipOnThePointForEveryDirection)
{
    // The flags say on which side of the tip the body lies. Direction 9 is out of range and
    // expects the sides of 1.
    struct { int muki; bool bodyLeft, bodyUp; } cases[] = {
        {0, false, false}, {1, false, false}, {2, true, false}, {3, true, false},
        {4, true, true}, {5, true, true}, {6, false, true}, {7, false, true}, {9, false, false},
    };
    for (const auto& c : cases) {
        CTen& ten = CreateMarker(owner, kVertexA, 400, 300, c.muki, false);
        ASSERT_TRUE(ten.hwnd) << c.muki;
        int kind = ERROR;
        HRGN region = WindowRegion(ten.hwnd, &kind);
        // A triangle joined with a disc is no rectangle, so SIMPLEREGION would already mean a
        // wrong shape.
        EXPECT_EQ(COMPLEXREGION, kind) << c.muki;
        EXPECT_EQ(region != nullptr && kind != ERROR, ten.region != nullptr);
        RECT rect;
        GetWindowRect(ten.hwnd, &rect);
        const int w = rect.right - rect.left;
        const int h = rect.bottom - rect.top;
        const POINT tip = WindowTip(ten);
        EXPECT_EQ(400, tip.x) << c.muki;
        EXPECT_EQ(300, tip.y) << c.muki;
        // The tip is at the corner of the box away from the body; its own pixel is left open to
        // the picture, and the body starts right beside it.
        EXPECT_FALSE(PtInRegion(region, ten.tipX, ten.tipY)) << c.muki;
        EXPECT_TRUE(TouchesTip(region, ten)) << c.muki;
        // With the body to the left the tip is in the last column, for example 27 in a window 28
        // wide; otherwise it is in column 0.
        EXPECT_EQ(c.bodyLeft ? w - 1 : 0, ten.tipX) << c.muki;
        EXPECT_EQ(c.bodyUp ? h - 1 : 0, ten.tipY) << c.muki;
        EXPECT_TRUE(PtInRegion(region, ten.labelX, ten.labelY)) << c.muki;
        // A body about 28 pixels long and 17 across.
        const bool horizontal = c.muki == 0 || c.muki == 3 || c.muki == 4 || c.muki == 7;
        EXPECT_NEAR(horizontal ? 28 : 17, w, 1) << c.muki;
        EXPECT_NEAR(horizontal ? 17 : 28, h, 1) << c.muki;
        // This is the copy made by WindowRegion. The region set on the window belongs to the
        // system and must not be deleted here.
        DeleteObject(region);
        // The next direction uses the same marker index again, so the present window has to go
        // first.
        DestroyMarkers();
    }
}

TEST_F(MarkerWindowTest, MukiNineHasTheShapeOfOne)
{
    CTen& one = CreateMarker(owner, kVertexA, 400, 300, 1, false);
    // A second index lets both windows exist at once, and the shared tip point makes their screen
    // rectangles comparable as well as their regions.
    CTen& nine = CreateMarker(owner, kVertexB, 400, 300, 9, false);
    int kindOne = ERROR;
    int kindNine = ERROR;
    HRGN a = WindowRegion(one.hwnd, &kindOne);
    HRGN b = WindowRegion(nine.hwnd, &kindNine);
    EXPECT_TRUE(EqualRgn(a, b));
    RECT ra;
    RECT rb;
    GetWindowRect(one.hwnd, &ra);
    GetWindowRect(nine.hwnd, &rb);
    EXPECT_TRUE(EqualRect(&ra, &rb));
    EXPECT_EQ(one.labelX, nine.labelX);
    EXPECT_EQ(one.labelY, nine.labelY);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(MarkerWindowTest, TurningKeepsTheTipOnItsPixel)
{
    CTen& ten = CreateMarker(owner, kIncentre, 500, 400, 0, false);
    // Nine steps go once past the end: the eighth gives 0 and the ninth 1. The two steps back
    // after the loop then cross zero the other way, 1 to 0 to 7.
    for (int step = 1; step <= 9; ++step) {
        Rotate(ten, +1);
        EXPECT_EQ(step % 8, ten.muki);
        const POINT tip = WindowTip(ten);
        EXPECT_EQ(500, tip.x) << ten.muki;
        EXPECT_EQ(400, tip.y) << ten.muki;
        int kind = ERROR;
        HRGN region = WindowRegion(ten.hwnd, &kind);
        EXPECT_EQ(COMPLEXREGION, kind);
        EXPECT_FALSE(PtInRegion(region, ten.tipX, ten.tipY)) << ten.muki;
        EXPECT_TRUE(TouchesTip(region, ten)) << ten.muki;
        DeleteObject(region);
    }
    Rotate(ten, -1);
    Rotate(ten, -1);
    EXPECT_EQ(7, ten.muki);
    EXPECT_EQ(500, WindowTip(ten).x);
    EXPECT_EQ(400, WindowTip(ten).y);
}

// Paints the marker into a 32-bit memory bitmap and returns its pixels as COLORREF values.
std::vector<COLORREF> PaintToMemory(CTen& ten, int* width)
{
    RECT client;
    GetClientRect(ten.hwnd, &client);
    const int w = client.right;
    const int h = client.bottom;
    *width = w;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top, so pixel 0 is the top-left corner and i %
    // w is the column.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A DIB section gives direct access to the pixels. At 32 bits a row needs no padding, so w * h
    // values lie one after another.
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Paint(ten.hwnd, ten, dc);
    // GDI may batch its drawing, so it is flushed before the bits are read directly.
    GdiFlush();
    std::vector<COLORREF> pixels;
    const DWORD* p = static_cast<const DWORD*>(bits);
    // If the bitmap could not be created, p is null and the result stays empty, which the caller
    // tests before it uses pixels[0].
    for (int i = 0; p && i < w * h; ++i) {
        // A DIB pixel holds red in its high byte and a COLORREF in its low one: 0x00FF0000 becomes
        // 0x000000FF, both pure red.
        pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int CountColour(const std::vector<COLORREF>& pixels, COLORREF colour)
{
    int n = 0;
    for (COLORREF c : pixels) {
        n += c == colour ? 1 : 0;
    }
    return n;
}

TEST_F(MarkerWindowTest, PaintUsesContrastColoursAtOddBlinkCounts)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF cyan = RGB(0, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    // Odd counts swap both colours for their contrast, red to cyan and white to black; even
    // counts, 0 included, use the marker's own. absent is the text colour of the other state, so a
    // half-swapped painting fails.
    struct { int blink; COLORREF fill, text, absent; } cases[] = {
        {3, cyan, black, white},
        {2, red, white, black},
        {1, cyan, black, white},
        {0, red, white, black},
    };
    CTen& ten = CreateMarker(owner, kVertexA, 400, 300, 0, false);
    ten.haikei = red;
    ten.mojiIro = white;
    for (const auto& c : cases) {
        ten.blinkCount = c.blink;
        int w = 0;
        const std::vector<COLORREF> pixels = PaintToMemory(ten, &w);
        ASSERT_FALSE(pixels.empty());
        // For direction 0 the first pixel is the open tip, outside the region, so the fill must
        // cover the whole rectangle and leave the cutting to the region.
        EXPECT_EQ(c.fill, pixels[0]) << c.blink;
        EXPECT_EQ(c.fill, pixels.back()) << c.blink;
        // The label "Ａ" is drawn around the label centre in the text colour.
        EXPECT_GT(CountColour(pixels, c.text), 0) << c.blink;
        EXPECT_EQ(0, CountColour(pixels, c.absent)) << c.blink;
        // These start values are inverted, so a painting without text also fails the two range
        // checks below.
        int textLeft = w;
        int textRight = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == c.text) {
                textLeft = std::min(textLeft, static_cast<int>(i % w));
                textRight = std::max(textRight, static_cast<int>(i % w));
            }
        }
        EXPECT_LE(textLeft, ten.labelX);
        // The text must span the label centre; one pixel is allowed on the right for rounding.
        EXPECT_GE(textRight, ten.labelX - 1);
    }
}

TEST_F(MarkerWindowTest, TranslucentOnlyWhenSteadyAndWanted)
{
    // These settings are shared by all markers. The checks below are all EXPECT, which do not
    // leave the test, so the restoring lines at the end are reached even after a failure.
    const bool savedAvailable = layeredAvailable;
    const bool savedDesig = layeredDesig;
    const int savedAlpha = layeredAlpha;
    layeredAvailable = true;
    layeredDesig = true;
    layeredAlpha = 128;
    // Created shown: blinking, so opaque even though translucency is wanted.
    CTen& ten = CreateMarker(owner, kVertexB, 400, 300, 0, true);
    EXPECT_EQ(4, ten.blinkCount);
    EXPECT_EQ(0, GetWindowLongW(ten.hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(-1, AppliedAlpha(ten.hwnd));
    // A window is layered only when translucency is available, wanted and the blink count is 0;
    // alpha 0 and 255 are still layered. An applied value of -1 stands for no alpha. The steps
    // share one window, so their order also checks that the style is taken off again and put back.
    struct { bool available, desig; int alpha, blink; bool layered; int applied; } steps[] = {
        {true, true, 128, 0, true, 128},     // blink over: half opaque
        {true, true, 128, 3, false, -1},     // blinking again: opaque
        {true, true, 0, 0, true, 0},         // fully transparent
        {true, false, 128, 0, false, -1},    // not wanted
        {true, true, 255, 0, true, 255},
        {false, true, 128, 0, false, -1},    // no SetLayeredWindowAttributes
    };
    for (const auto& s : steps) {
        layeredAvailable = s.available;
        layeredDesig = s.desig;
        layeredAlpha = s.alpha;
        ten.blinkCount = s.blink;
        // SendMessageW returns after the window has handled the message, so the style can be read
        // at once.
        SendMessageW(ten.hwnd, WM_APP_UPDATE, 0, 0);
        const bool layered = (GetWindowLongW(ten.hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        EXPECT_EQ(s.layered, layered) << s.alpha << " " << s.blink;
        EXPECT_EQ(s.applied, AppliedAlpha(ten.hwnd)) << s.alpha << " " << s.blink;
    }
    layeredAvailable = savedAvailable;
    layeredDesig = savedDesig;
    layeredAlpha = savedAlpha;
}

TEST_F(MarkerWindowTest, ModelAProbesTranslucencyAndEveryMarkerLoadsItsCursors)
{
    const bool saved = layeredAvailable;
    // Forced to false so that the two creations can be told apart: the vertex must leave the flag
    // alone, and ModelA must set it again.
    layeredAvailable = false;
    CTen& vertex = CreateMarker(owner, kVertexA, 400, 300, 0, false);
    EXPECT_FALSE(layeredAvailable);
    CTen& model = CreateMarker(owner, kModelA, 200, 300, 0, false);
    EXPECT_TRUE(layeredAvailable);
    EXPECT_EQ(ProbeLayered(), layeredAvailable);
    // Three different cursors, shared by all markers.
    EXPECT_TRUE(vertex.cursorArrow);
    EXPECT_TRUE(vertex.cursorNo);
    EXPECT_TRUE(vertex.cursorTurn);
    EXPECT_NE(vertex.cursorArrow, vertex.cursorNo);
    EXPECT_NE(vertex.cursorArrow, vertex.cursorTurn);
    EXPECT_NE(vertex.cursorNo, vertex.cursorTurn);
    // Equal handles show that the cursors are shared and not loaded anew for every marker.
    EXPECT_EQ(vertex.cursorArrow, model.cursorArrow);
    EXPECT_EQ(vertex.cursorNo, model.cursorNo);
    EXPECT_EQ(vertex.cursorTurn, model.cursorTurn);
    layeredAvailable = saved;
}

TEST_F(MarkerWindowTest, ForwardsTheBlinkCommandOnly)
{
    CTen& ten = CreateMarker(owner, kVertexA, 400, 300, 0, false);
    // Sent before the blink command, so that a wrongly forwarded one would be in the owner's list
    // when the count is checked.
    SendMessageW(ten.hwnd, WM_COMMAND, IDM_ABOUT, 0);
    // The high word 1 marks a command from an accelerator. The owner must get the bare identifier,
    // without that word.
    SendMessageW(ten.hwnd, WM_COMMAND, MAKEWPARAM(IDM_BLINK, 1), 0);
    ASSERT_TRUE(PumpUntil([&] { return owner.Received(IDM_BLINK); }));
    ASSERT_EQ(1u, owner.commands.size());
    EXPECT_EQ(static_cast<WPARAM>(IDM_BLINK), owner.commands[0]);
    EXPECT_EQ(0, owner.commandParams[0]);
}

TEST_F(MarkerWindowTest, NudgeMovesUserPlacedMarkersOnTheScreenOnly)
{
    CTen& ten = CreateMarker(owner, kVertexA, 0, 500, 0, false);
    CTen& model = CreateMarker(owner, kModelA, 300, 300, 0, false);
    CTen& partner = CreateMarker(owner, kModelB, 310, 300, 0, false);
    CTen& centroid = CreateMarker(owner, kCentroid, 600, 600, 0, false);
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // Two points of a pair must stay at least 10 pixels apart: ModelA going from 300 to 301 would
    // be 9 from 310 and is refused, while 299 is allowed. The far edges come from the real screen
    // size, so w - 1 is the last valid column.
    struct { CTen* ten; POINT from; POINT step; POINT to; bool posted; } cases[] = {
        {&ten, {0, 500}, {-1, 0}, {0, 500}, false},          // off the left edge
        {&ten, {0, 500}, {1, 0}, {1, 500}, true},
        {&ten, {1, 0}, {0, -1}, {1, 0}, false},               // off the top
        {&ten, {1, 0}, {0, 1}, {1, 1}, true},
        {&ten, {w - 1, h - 1}, {1, 0}, {w - 1, h - 1}, false},
        {&ten, {w - 1, h - 1}, {0, 1}, {w - 1, h - 1}, false},
        {&ten, {w - 1, h - 1}, {-1, 0}, {w - 2, h - 1}, true},
        {&model, {300, 300}, {1, 0}, {300, 300}, false},      // would be 9 pixels from ModelB
        {&model, {300, 300}, {-1, 0}, {299, 300}, true},
        {&partner, {310, 300}, {-1, 0}, {310, 300}, false},
        {&centroid, {600, 600}, {1, 0}, {600, 600}, false},   // placed by the program
    };
    for (const auto& c : cases) {
        c.ten->pointX = c.from.x;
        c.ten->pointY = c.from.y;
        // Both models go back for every case, because an accepted step changes the next result:
        // with ModelA left at 299, moving ModelB to 309 would keep 10 pixels and be accepted. Rows
        // for these two must therefore start from these same points.
        model.pointX = 300;
        model.pointY = 300;
        partner.pointX = 310;
        partner.pointY = 300;
        owner.Clear();
        Nudge(*c.ten, c.step.x, c.step.y);
        // A refused step passes 0, as no update is expected to wait for.
        PumpUntil([&] { return owner.updates > 0; }, c.posted ? 3000 : 0);
        EXPECT_EQ(c.to.x, c.ten->pointX) << c.ten->markerIndex << " " << c.from.x << "," << c.from.y;
        EXPECT_EQ(c.to.y, c.ten->pointY) << c.ten->markerIndex << " " << c.from.x << "," << c.from.y;
        EXPECT_EQ(c.posted ? 1 : 0, owner.updates) << c.ten->markerIndex;
        // The case writes its start into the record without moving the window, so after a refused
        // step the window may still be elsewhere and only accepted steps can be compared with it.
        if (c.posted) {
            EXPECT_EQ(c.to.x, WindowTip(*c.ten).x);
            EXPECT_EQ(c.to.y, WindowTip(*c.ten).y);
        }
    }
}

// At exit the panel removes the property before it destroys the window. A marker that still holds
// the capture then gets WM_CAPTURECHANGED without a record.
TEST_F(MarkerWindowTest, MessagesWithoutARecordGetTheDefault)
{
    CTen& ten = CreateMarker(owner, kVertexA, 400, 300, 0, false);
    // The press starts a drag and takes the capture, the state in which the window is then cut off
    // from its record.
    SendMessageW(ten.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(2, ten.dragMode);
    EXPECT_EQ(ten.hwnd, GetCapture());
    DetachRecord(ten.hwnd);
    const UINT messages[] = {
        WM_PAINT, WM_ERASEBKGND, WM_SETCURSOR, WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP,
        WM_COMMAND, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONUP, WM_MBUTTONUP,
        WM_CAPTURECHANGED, WM_APP_UPDATE,
    };
    for (UINT m : messages) {
        // The blink identifier is used because a marker with a record would forward it, so the
        // owner's empty list at the end proves something.
        const WPARAM w = m == WM_KEYDOWN ? VK_ESCAPE : m == WM_COMMAND ? IDM_BLINK : 0;
        SendMessageW(ten.hwnd, m, w, 0);
    }
    // The button-up and capture messages above did not reach the record, so the drag still stands
    // in it.
    EXPECT_EQ(2, ten.dragMode);
    HWND hwnd = ten.hwnd;
    EXPECT_TRUE(DestroyWindow(hwnd));
    // The detached window cannot clear these fields, so the test does it; otherwise TearDown would
    // find the handle of a destroyed window. The region went with the window.
    ten.hwnd = nullptr;
    ten.region = nullptr;
    // Windows releases the capture when the window holding it is destroyed.
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(2, ten.dragMode);
    // A forwarded command could still be waiting in the queue, so it is emptied before the list is
    // checked.
    PumpPending();
    EXPECT_TRUE(owner.commands.empty());
}

} // namespace
