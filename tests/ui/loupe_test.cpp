// The loupe with real input: over a known picture it shows that picture magnified at the zoom
// set, the tip pixel outlined, the tip's coordinates and colour; the wheel and + and - change
// the zoom; it never takes the focus, the activation or the capture; with the real panel its
// menu item, its settings and its keeping off the value fields.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string>
#include <vector>
#include <wchar.h>
#include "core/dpi_scale.h"
#include "outline/outline_window.h"
#include "core/loupe_geometry.h"
#include "core/loupe_picture.h"
#include "core/view.h"
#include "loupe/loupe.h"
#include "marker/marker_window.h"
#include "marker/monitor_dpi.h"
#include "screen/monitor_list.h"
#include "res/resource.h"
#include "support/input.h"
#include "support/marker_fixture.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/screen_check.h"
#include "support/win_test.h"

namespace {

const COLORREF kLight = RGB(230, 230, 230);
const COLORREF kDark = RGB(30, 60, 150);
const COLORREF kOdd = RGB(250, 200, 0);

// A window that paints a one-pixel checkerboard with one pixel of its own colour.
class CPatternWindow {
public:
    CPatternWindow(const RECT& area, POINT odd)
        : hwnd(nullptr), area(area), odd(odd), painted(false)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = g_hInstance;
        wc.lpszClassName = L"KowrelTestPattern";
        RegisterClassW(&wc);    // fails harmlessly when already registered
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"pattern", WS_POPUP, area.left, area.top,
                               area.right - area.left, area.bottom - area.top, nullptr, nullptr, g_hInstance, this);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd);
    }
    virtual ~CPatternWindow() { DestroyWindow(hwnd); }

    // The colour the pattern gives a screen pixel.
    COLORREF At(int x, int y) const
    {
        if (x == odd.x && y == odd.y) {
            return kOdd;
        }
        return ((x + y) % 2 == 0) ? kLight : kDark;
    }

    HWND hwnd;
    RECT area;
    POINT odd;
    bool painted;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const CREATESTRUCTW* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        CPatternWindow* self = reinterpret_cast<CPatternWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_ERASEBKGND) {
            return 1;
        }
        if (message == WM_PAINT && self) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            self->Paint(dc);
            EndPaint(window, &ps);
            self->painted = true;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Paint(HDC dc)
    {
        const int w = area.right - area.left;
        const int h = area.bottom - area.top;
        std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                bits[static_cast<size_t>(y) * w + x] = PixelFromColour(At(area.left + x, area.top + y));
            }
        }
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, bits.data(), &info, DIB_RGB_COLORS);
    }
};

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

COLORREF LoupeAt(int x, int y)
{
    COLORREF c = CLR_INVALID;
    LoupePixel(x, y, &c);
    return c;
}

bool LoupeShown()
{
    return LoupeWindow() && IsWindowVisible(LoupeWindow());
}

std::wstring ExpectedText(POINT tip)
{
    wchar_t text[kLoupeTextCapacity];
    LoupeText(tip.x, tip.y, ScreenPixel(tip.x, tip.y), text, kLoupeTextCapacity);
    return text;
}

RECT WindowRect(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The screen pixels a marker's shape covers, where it is now and (added) where it was.
class CMarkerArea {
public:
    CMarkerArea() : region(CreateRectRgn(0, 0, 0, 0)) {}
    CMarkerArea(const CMarkerArea&) = delete;
    CMarkerArea& operator=(const CMarkerArea&) = delete;
    virtual ~CMarkerArea() { DeleteObject(region); }

    void Add(HWND marker)
    {
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(marker, shape) != ERROR) {
            const RECT r = WindowRect(marker);
            OffsetRgn(shape, r.left, r.top);
            CombineRgn(region, region, shape, RGN_OR);
        }
        DeleteObject(shape);
    }
    bool Covers(int x, int y) const { return PtInRegion(region, x, y) != FALSE; }

    HRGN region;
};

// Whether the loupe's square shows the screen around the tip, block by block; blocks of the
// screen area keepOut (when given) are not looked at.
bool LoupeMatchesScreen(POINT tip, int zoom, const CMarkerArea* keepOut = nullptr)
{
    if (!LoupeShown()) {
        return false;
    }
    const CLoupeGrid g = LoupeGridFor(zoom);
    for (int dy = -g.before + 1; dy < g.after; ++dy) {
        for (int dx = -g.before + 1; dx < g.after; ++dx) {
            const bool besideTip = (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) ||
                                   (keepOut && keepOut->Covers(tip.x + dx, tip.y + dy));
            const int left = kLoupeBorder + g.tipCell + dx * zoom;
            const int top = kLoupeBorder + g.tipCell + dy * zoom;
            if (!besideTip && LoupeAt(left + zoom / 2, top + zoom / 2) != ScreenPixel(tip.x + dx, tip.y + dy)) {
                return false;
            }
        }
    }
    return true;
}

// No block of the square away from the markers shows the loupe's own frame or text line: right
// after the loupe moved, where it was shows as plain grey until the screen there is repainted.
// Counts the grey blocks into *blank.
void ExpectNoLoupeInIt(const CPatternWindow& pattern, POINT tip, int zoom, const CMarkerArea& keepOut, int* blank)
{
    *blank = 0;
    const CLoupeGrid g = LoupeGridFor(zoom);
    for (int dy = -g.before + 1; dy < g.after; ++dy) {
        for (int dx = -g.before + 1; dx < g.after; ++dx) {
            const int x = tip.x + dx;
            const int y = tip.y + dy;
            if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) || keepOut.Covers(x, y)) {
                continue;
            }
            const COLORREF shown = LoupeAt(kLoupeBorder + g.tipCell + dx * zoom + zoom / 2,
                                           kLoupeBorder + g.tipCell + dy * zoom + zoom / 2);
            if (shown == RGB(128, 128, 128)) {
                ++*blank;
                continue;
            }
            ASSERT_EQ(pattern.At(x, y), shown) << "zoom " << zoom << " pixel " << x << "," << y;
        }
    }
}

// Compares the loupe's square, block by block, with the screen around the tip and, away from
// the markers, with the pattern. The eight blocks next to the tip carry the outline. During a drag
// the loupe shows the markers as the screen does, after a key it shows them grey.
void ExpectLoupeShows(const CPatternWindow& pattern, POINT tip, int zoom, const CMarkerArea& keepOut,
                      bool againstScreen, bool dragging = true)
{
    ASSERT_TRUE(LoupeShown());
    const CLoupeGrid g = LoupeGridFor(zoom);
    int checked = 0;
    int fromPattern = 0;
    for (int dy = -g.before; dy <= g.after; ++dy) {
        for (int dx = -g.before; dx <= g.after; ++dx) {
            const int left = kLoupeBorder + g.tipCell + dx * zoom;
            const int top = kLoupeBorder + g.tipCell + dy * zoom;
            const bool whole = left >= kLoupeBorder && top >= kLoupeBorder && left + zoom <= kLoupeBorder + kLoupeView &&
                               top + zoom <= kLoupeBorder + kLoupeView;
            const bool besideTip = (dx != 0 || dy != 0) && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            if (!whole || besideTip) {
                continue;
            }
            const int x = tip.x + dx;
            const int y = tip.y + dy;
            const COLORREF shown = LoupeAt(left + zoom / 2, top + zoom / 2);
            // After a key the loupe shows Kowrel's windows as the plain grey.
            const bool grey = !dragging && keepOut.Covers(x, y);
            if (againstScreen) {
                ASSERT_EQ(grey ? RGB(128, 128, 128) : ScreenPixel(x, y), shown)
                    << "zoom " << zoom << " pixel " << x << "," << y;
            }
            if (!keepOut.Covers(x, y)) {
                ASSERT_EQ(pattern.At(x, y), shown) << "zoom " << zoom << " pixel " << x << "," << y;
                ++fromPattern;
            }
            ++checked;
        }
    }
    EXPECT_GT(fromPattern, checked / 2) << zoom;
    // The tip's block is outlined: two rings just outside it, in contrast with it.
    const COLORREF tipShown = LoupeAt(kLoupeBorder + g.tipCell + zoom - 1, kLoupeBorder + g.tipCell + zoom - 1);
    const uint32_t tipPixel = PixelFromColour(tipShown);
    const int first = kLoupeBorder + g.tipCell;
    const int last = first + zoom - 1;
    for (int i = first - 1; i <= last + 1; ++i) {
        EXPECT_EQ(ColourFromPixel(OutlineInner(tipPixel)), LoupeAt(i, first - 1)) << zoom;
        EXPECT_EQ(ColourFromPixel(OutlineInner(tipPixel)), LoupeAt(last + 1, i)) << zoom;
        EXPECT_EQ(ColourFromPixel(OutlineOuter(tipPixel)), LoupeAt(i, last + 2)) << zoom;
        EXPECT_EQ(ColourFromPixel(OutlineOuter(tipPixel)), LoupeAt(first - 2, i)) << zoom;
    }
    if (againstScreen) {
        EXPECT_EQ(ScreenPixel(tip.x, tip.y), tipShown) << zoom;
        EXPECT_EQ(ExpectedText(tip), WindowText(LoupeWindow()));
    }
    // The grid from 6x: the first line of a block is tinted.
    const int gx = first - 3 * zoom;
    const COLORREF inBlock = LoupeAt(gx + zoom / 2, first + zoom / 2);
    const COLORREF onLine = LoupeAt(gx, first + zoom / 2);
    if (zoom >= 6) {
        EXPECT_EQ(ColourFromPixel(GridPixel(PixelFromColour(inBlock))), onLine) << zoom;
    } else {
        EXPECT_EQ(inBlock, onLine) << zoom;
    }
}

// Neither the loupe nor anything else took the focus, the activation or the capture.
void ExpectLoupePassive(HWND marker, bool dragging)
{
    HWND loupe = LoupeWindow();
    ASSERT_TRUE(loupe);
    EXPECT_NE(loupe, GetForegroundWindow());
    EXPECT_NE(loupe, GetFocus());
    EXPECT_NE(loupe, GetActiveWindow());
    EXPECT_NE(loupe, GetCapture());
    if (dragging) {
        EXPECT_EQ(marker, GetCapture());
    }
    const LONG_PTR ex = GetWindowLongPtrW(loupe, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
}

class LoupeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        MoveCursor(1200, 900);
        // The test program takes the foreground, so that a click on a marker gives it the keys.
        ShowWindow(owner.hwnd, SW_SHOW);
        SetForegroundWindow(owner.hwnd);
        PumpUntil([&] { return GetForegroundWindow() == owner.hwnd; });
    }
    void TearDown() override
    {
        HideLoupe();
        DestroyMarkers();
        PumpPending();
    }

    // The pattern under a marker whose body lies down and to the right of its tip.
    CTen& Prepare(CPatternWindow& pattern, int x, int y, int muki)
    {
        EXPECT_TRUE(PumpUntil([&] { return pattern.painted; }));
        CTen& ten = CreateMarker(owner, kVertexA, x, y, muki, true);
        PumpPending();
        return ten;
    }

    CTestOwner owner;
    CInputGuard input;
};

TEST_F(LoupeTest, ADragShowsThePictureMagnifiedAndTheWheelZooms)
{
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{407, 402});
    CTen& ten = Prepare(pattern, 400, 400, 1);
    const POINT grab = LabelOnScreen(ten);
    MoveCursor(grab.x, grab.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Held a moment, the loupe appears before the first move.
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2 && LoupeShown(); }));
    ExpectLoupePassive(ten.hwnd, true);

    // 10 right and 5 down: the tip is at (410, 405), the odd pixel 3 left of it and 3 above.
    CMarkerArea keepOut;
    keepOut.Add(ten.hwnd);
    MoveCursor(grab.x + 10, grab.y + 5);
    const POINT tip = {410, 405};
    ASSERT_TRUE(PumpUntil([&] { return ten.pointX == tip.x && ten.pointY == tip.y; }));
    ASSERT_TRUE(PumpUntil([&] { return WindowText(LoupeWindow()).rfind(L"410, 405 #", 0) == 0; }));
    keepOut.Add(ten.hwnd);
    CMarkerArea now;
    now.Add(ten.hwnd);
    {
        SCOPED_TRACE("while the marker moves");
        ExpectLoupeShows(pattern, tip, 8, keepOut, false);
    }
    const CLoupeGrid eight = LoupeGridFor(8);
    EXPECT_EQ(kOdd, LoupeAt(kLoupeBorder + eight.tipCell - 3 * 8 + 4, kLoupeBorder + eight.tipCell - 3 * 8 + 4));
    ExpectLoupePassive(ten.hwnd, true);

    // The loupe is beside the tip, away from the body (above it), off the captured area.
    const RECT loupe = WindowRect(LoupeWindow());
    EXPECT_EQ(kLoupeWidth, loupe.right - loupe.left);
    EXPECT_EQ(kLoupeHeight, loupe.bottom - loupe.top);
    EXPECT_EQ(tip.y - eight.before - kLoupeGap, loupe.bottom);
    EXPECT_FALSE(RectsOverlap(loupe, LoupeSourceRect(tip.x, tip.y, eight)));
    // What the window shows on the screen is its picture.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(loupe.left + 20, loupe.top + 20) == LoupeAt(20, 20); }));

    // The wheel: one notch in, then past the top, then past the bottom; the tip stays.
    const struct { int notches; int zoom; } steps[] = {{1, 9}, {12, 16}, {-3, 13}, {-20, 2}, {3, 5}};
    for (const auto& s : steps) {
        Wheel(s.notches);
        ASSERT_TRUE(PumpUntil([&] { return g_view.loupeZoom == s.zoom; })) << g_view.loupeZoom;
        int blank = 0;
        ExpectNoLoupeInIt(pattern, tip, s.zoom, now, &blank);
        if (s.zoom == 2) {
            // From 13x to 2x the area grew over where the loupe was a moment ago.
            EXPECT_GT(blank, 0);
        }
        // Where the loupe just was is left out until the screen there has been repainted.
        EXPECT_TRUE(PumpUntil([&] { return LoupeMatchesScreen(tip, s.zoom); }));
        SCOPED_TRACE("zoom " + std::to_string(s.zoom));
        ExpectLoupeShows(pattern, tip, s.zoom, now, true);
        ExpectLoupePassive(ten.hwnd, true);
    }
    EXPECT_EQ(tip.x, ten.pointX);
    EXPECT_EQ(tip.y, ten.pointY);

    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && !LoupeShown(); }));
    EXPECT_EQ(5, g_view.loupeZoom);
}

TEST_F(LoupeTest, KeysZoomAndArrowsShowItForAMoment)
{
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{597, 503});
    CTen& ten = Prepare(pattern, 600, 500, 4);    // body up and left: the loupe goes right
    const POINT body = LabelOnScreen(ten);
    MoveCursor(body.x, body.y);
    // A click that gives the marker the keys does not flash the loupe.
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2; }));
    EXPECT_FALSE(LoupeShown());
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return MarkerHasTheKeys(ten.hwnd) && ten.dragMode == 0; }));
    PumpPending(400);
    EXPECT_FALSE(LoupeShown());
    MoveCursor(1200, 900);

    PressKey(VK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return ten.pointX == 599 && LoupeShown(); }));
    ExpectLoupePassive(ten.hwnd, false);
    const RECT loupe = WindowRect(LoupeWindow());
    EXPECT_EQ(599 + LoupeGridFor(8).after + 1 + kLoupeGap, loupe.left);

    const struct { WORD key; int zoom; } keys[] = {
        {VK_ADD, 9}, {VK_SUBTRACT, 8}, {VK_OEM_PLUS, 9}, {VK_OEM_MINUS, 8}, {VK_OEM_MINUS, 7},
    };
    for (const auto& k : keys) {
        PressKey(k.key);
        ASSERT_TRUE(PumpUntil([&] { return g_view.loupeZoom == k.zoom; })) << k.key;
    }
    CMarkerArea marker;
    marker.Add(ten.hwnd);
    {
        SCOPED_TRACE("after the keys");
        EXPECT_TRUE(PumpUntil([&] { return LoupeMatchesScreen(POINT{599, 500}, 7, &marker); }));
        ExpectLoupeShows(pattern, POINT{599, 500}, 7, marker, true, false);
    }
    for (int i = 0; i < 12; ++i) {
        PressKey(VK_ADD);
    }
    ASSERT_TRUE(PumpUntil([] { return g_view.loupeZoom == 16; }));
    for (int i = 0; i < 20; ++i) {
        PressKey(VK_SUBTRACT);
    }
    ASSERT_TRUE(PumpUntil([] { return g_view.loupeZoom == 2; }));
    PressKey(VK_ADD);
    ASSERT_TRUE(PumpUntil([] { return g_view.loupeZoom == 3; }));
    const DWORD lastKey = GetTickCount();
    EXPECT_TRUE(LoupeShown());
    {
        SCOPED_TRACE("at 3x");
        EXPECT_TRUE(PumpUntil([&] { return LoupeMatchesScreen(POINT{599, 500}, 3, &marker); }));
        ExpectLoupeShows(pattern, POINT{599, 500}, 3, marker, true, false);
    }

    // It goes by itself about 1.5 s after the last key; the marker keeps the keyboard.
    ASSERT_TRUE(PumpUntil([] { return !LoupeShown(); }, 4000));
    EXPECT_GE(GetTickCount() - lastKey, 1000u);
    EXPECT_TRUE(MarkerHasTheKeys(ten.hwnd));
    EXPECT_EQ(599, ten.pointX);
}

TEST_F(LoupeTest, AClickOnTheLoupeDoesNotActivateIt)
{
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{0, 0});
    CTen& ten = Prepare(pattern, 400, 500, 1);
    const POINT body = LabelOnScreen(ten);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return MarkerHasTheKeys(ten.hwnd) && !LoupeShown(); }));
    PressKey(VK_UP);
    ASSERT_TRUE(PumpUntil([&] { return ten.pointY == 499 && LoupeShown(); }));
    const RECT loupe = WindowRect(LoupeWindow());
    MoveCursor((loupe.left + loupe.right) / 2, (loupe.top + loupe.bottom) / 2);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpUntil([] { return GetAsyncKeyState(VK_LBUTTON) >= 0; });
    PumpPending(100);
    ExpectLoupePassive(ten.hwnd, false);
    EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(LoupeTest, DragRulesAndEscapeBehaveAsWithoutIt)
{
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{0, 0});
    CTen& ten = Prepare(pattern, 300, 300, 0);
    const POINT grab = LabelOnScreen(ten);
    MoveCursor(grab.x, grab.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2 && LoupeShown(); }));
    // Alt held while the mouse moves 40 right and 3 down: exactly 40 right.
    Key(VK_MENU, true);
    MoveCursor(grab.x + 40, grab.y + 3);
    EXPECT_TRUE(PumpUntil([&] { return ten.pointX == 340 && ten.pointY == 300; })) << ten.pointX << "," << ten.pointY;
    SendMessageW(ten.hwnd, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u));
    Key(VK_MENU, false);
    EXPECT_TRUE(PumpUntil([&] { return WindowText(LoupeWindow()).rfind(L"340, 303 #", 0) == 0; }));
    ExpectLoupePassive(ten.hwnd, true);
    // Esc during the drag still ends the program through the owner.
    owner.Clear();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return owner.Received(IDM_EXIT); }));
    EXPECT_EQ(ten.hwnd, GetCapture());
    EXPECT_EQ(2, ten.dragMode);
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && !LoupeShown(); }));
}

TEST_F(LoupeTest, SwitchedOffItStaysAwayAndTheKeysDoNothing)
{
    g_view.loupe = false;
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{0, 0});
    CTen& ten = Prepare(pattern, 300, 300, 0);
    const POINT grab = LabelOnScreen(ten);
    MoveCursor(grab.x, grab.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2; }));
    MoveCursor(grab.x + 5, grab.y + 5);
    ASSERT_TRUE(PumpUntil([&] { return ten.pointX == 305; }));
    EXPECT_FALSE(LoupeShown());
    Wheel(2);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && MarkerHasTheKeys(ten.hwnd); }));
    PressKey(VK_ADD);
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return ten.pointX == 306; }));
    PumpPending(50);
    EXPECT_EQ(kLoupeZoomDefault, g_view.loupeZoom);
    EXPECT_FALSE(LoupeShown());
}

bool MenuChecked()
{
    return (GetMenuState(GetMenu(g_hPanel), IDM_LOUPE, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST_F(CPanelTest, LoupeMenuItemSwitchesItAndTheSettingsKeepIt)
{
    Start();
    EXPECT_TRUE(g_view.loupe);
    EXPECT_TRUE(MenuChecked());
    SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_FALSE(g_view.loupe);
    EXPECT_FALSE(MenuChecked());

    // Off: a drag shows no loupe.
    CTen& a = g_view.vertex[0];
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + 4, body.y + 4);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 104; }));
    EXPECT_FALSE(LoupeShown());
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));

    g_view.loupeZoom = 12;
    EndPanel();
    EXPECT_EQ("0", IniValue("Kowrel", "Loupe"));
    EXPECT_EQ("12", IniValue("Kowrel", "LoupeZoom"));

    ResetView();
    Start();
    EXPECT_FALSE(g_view.loupe);
    EXPECT_FALSE(MenuChecked());
    EXPECT_EQ(12, g_view.loupeZoom);
    SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_TRUE(g_view.loupe);
    EXPECT_TRUE(MenuChecked());
    EndPanel();
    EXPECT_EQ("1", IniValue("Kowrel", "Loupe"));

    // Bad values give the defaults: on, 8x.
    ResetView();
    WriteTestIni("[Kowrel]\r\nLoupe=3\r\nLoupeZoom=17\r\n");
    Start();
    EXPECT_TRUE(g_view.loupe);
    EXPECT_TRUE(MenuChecked());
    EXPECT_EQ(8, g_view.loupeZoom);
}

TEST_F(CPanelTest, LoupeKeepsOffThePanelsValueFields)
{
    Start();
    RECT fields = {0, 0, 0, 0};
    std::vector<RECT> each;
    for (int row = 0; row < kRowCount; ++row) {
        HWND field = GetDlgItem(g_hPanel, IDC_VALUE_FIRST + row);
        if (IsWindowVisible(field)) {
            each.push_back(WindowRect(field));
            UnionRect(&fields, &fields, &each.back());
        }
    }
    ASSERT_FALSE(each.empty());
    // VertexA just right of the fields with its body to the right: the loupe would go left.
    CTen& a = g_view.vertex[0];
    a.pointX = fields.right + 16;
    a.pointY = (fields.top + fields.bottom) / 2;
    a.muki = 1;
    Rotate(a, -1);    // muki 0: the shape is rebuilt with the tip on the new point
    PumpPanelPending();
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2 && LoupeShown(); }));
    const POINT start = {a.pointX, a.pointY};
    MoveCursor(body.x + 2, body.y + 1);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == start.x + 2 && a.pointY == start.y + 1; }));
    const RECT loupe = WindowRect(LoupeWindow());
    for (const RECT& f : each) {
        EXPECT_FALSE(RectsOverlap(loupe, f));
    }
    EXPECT_FALSE(Inside(loupe, a.pointX, a.pointY));
    EXPECT_TRUE(RectInside(loupe, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && !LoupeShown(); }));
}

// On a monitor at 125 %, 150 % or 200 % the loupe grows with the scale: its window, its text and
// each magnified pixel, so that it shows the same pixels as at 100 %, the tip's own in the
// middle, outlined.
TEST_F(LoupeTest, AtEveryScaleTheLoupeGrowsAndShowsTheSamePixels)
{
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{397, 398});
    const RECT primary = Monitors().monitor[0].bounds;
    const CLoupeLayout plain = LoupeLayoutAt(96);
    // A failed step leaves the monitor's scale to the tests after it all the same.
    struct CScaleBack {
        RECT monitor;
        ~CScaleBack() { OverrideMonitorDpi(monitor, 0); }
    } scaleBack = {primary};
    for (int dpi : {120, 144, 192}) {
        SCOPED_TRACE(dpi);
        OverrideMonitorDpi(primary, dpi);
        CTen& ten = Prepare(pattern, 400, 400, 1);
        ASSERT_EQ(dpi, ten.dpi);
        const POINT grab = LabelOnScreen(ten);
        MoveCursor(grab.x, grab.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2 && LoupeShown(); }));
        // Where the marker was and where it goes: the loupe may show it there under Wine.
        CMarkerArea keepOut;
        keepOut.Add(ten.hwnd);
        MoveCursor(grab.x + 2, grab.y + 1);
        const POINT tip = {402, 401};
        ASSERT_TRUE(PumpUntil([&] { return ten.pointX == tip.x && ten.pointY == tip.y; }));
        ASSERT_TRUE(PumpUntil([&] { return WindowText(LoupeWindow()) == ExpectedText(tip); }));

        const CLoupeLayout z = LoupeLayoutAt(dpi);
        const RECT loupe = WindowRect(LoupeWindow());
        EXPECT_EQ(z.width, loupe.right - loupe.left);
        EXPECT_EQ(z.height, loupe.bottom - loupe.top);
        EXPECT_NEAR(plain.width * dpi / 96, z.width, 2);
        const CLoupeGrid g = LoupeGridAt(8, dpi);
        const CLoupeGrid g96 = LoupeGridFor(8);
        EXPECT_EQ(ScaleByDpi(8, dpi, 96), g.zoom);
        EXPECT_EQ(g96.before, g.before) << "the same pixels as at 100 %";
        EXPECT_EQ(g96.after, g.after);

        // Block by block, the pattern away from the marker; the odd pixel in its place.
        keepOut.Add(ten.hwnd);
        int fromPattern = 0;
        for (int dy = -g.before + 1; dy < g.after; ++dy) {
            for (int dx = -g.before + 1; dx < g.after; ++dx) {
                const int x = tip.x + dx;
                const int y = tip.y + dy;
                if ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) || keepOut.Covers(x, y)) {
                    continue;
                }
                const COLORREF shown = LoupeAt(z.border + g.tipCell + dx * g.zoom + g.zoom / 2,
                                               z.border + g.tipCell + dy * g.zoom + g.zoom / 2);
                ASSERT_EQ(pattern.At(x, y), shown) << "pixel " << x << "," << y;
                ++fromPattern;
            }
        }
        EXPECT_GT(fromPattern, 100);
        EXPECT_EQ(kOdd, LoupeAt(z.border + g.tipCell - 5 * g.zoom + g.zoom / 2,
                                z.border + g.tipCell - 3 * g.zoom + g.zoom / 2));
        // The tip's block, the tip's pixel, outlined just outside it.
        const int first = z.border + g.tipCell;
        const int last = first + g.zoom - 1;
        const COLORREF tipShown = LoupeAt(first + g.zoom / 2, first + g.zoom / 2);
        EXPECT_EQ(ScreenPixel(tip.x, tip.y), tipShown);
        // (Its first row and column carry the faint grid from 6x.)
        EXPECT_EQ(ColourFromPixel(GridPixel(PixelFromColour(tipShown))), LoupeAt(first, first));
        EXPECT_EQ(tipShown, LoupeAt(first + 1, first + 1));
        EXPECT_EQ(tipShown, LoupeAt(last, last));
        const COLORREF inner = ColourFromPixel(OutlineInner(PixelFromColour(tipShown)));
        EXPECT_EQ(inner, LoupeAt(first - 1, first - 1));
        EXPECT_EQ(inner, LoupeAt(last + 1, last + 1));
        // The line of text in a font of the scale: its ink is taller than the font at 100 %.
        const int textTop = z.border + z.view + z.border;
        int top = -1;
        int bottom = -1;
        for (int y = textTop; y < textTop + z.textHeight; ++y) {
            for (int x = z.border + 2 * z.swatchSide; x < z.width - z.border; ++x) {
                if (LoupeAt(x, y) == RGB(0, 0, 0)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        ASSERT_GE(top, 0) << "no text";
        EXPECT_GE(bottom - top + 1, ScaleByDpi(7, dpi, 96));

        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && !LoupeShown(); }));
        DestroyMarkers();
        OverrideMonitorDpi(primary, 0);
    }
}

} // namespace

namespace {

class LoupePanelTest : public CPanelTest {};

// The tip's line as the loupe writes it for the picture's own colour there.
std::wstring TextFor(POINT tip, COLORREF colour)
{
    wchar_t text[kLoupeTextCapacity];
    LoupeText(tip.x, tip.y, colour, text, kLoupeTextCapacity);
    return text;
}

} // namespace

// With the real panel, the triangle and both circles shown (the sides and the circumcircle run
// through the dragged tip): the loupe shows the picture's own pixel at the tip and in its readout,
// and every block outside the markers' shapes is the picture's, not the outline's ink.
TEST_F(LoupePanelTest, WithTheOutlineShownTheTipAndTheSquareAreThePictures)
{
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nCircles=1\r\n"
                 "[VertexA]\r\nPointX=380\r\nPointY=380\r\nMuki=1\r\nHaikei=255\r\n"
                 "[VertexB]\r\nPointX=560\r\nPointY=420\r\n[VertexC]\r\nPointX=420\r\nPointY=560\r\n");
    Start();
    const RECT area = {250, 250, 650, 650};
    const POINT target = {402, 395};
    CPatternWindow pattern(area, target);
    ASSERT_TRUE(PumpPanel([&] { return pattern.painted; }));
    CTen& a = g_view.vertex[0];
    const POINT grab = MarkerBody(a.hwnd);
    MoveCursor(grab.x, grab.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    const int steps[][2] = {{10, 7}, {22, 15}};
    for (const auto& s : steps) {
        MoveCursor(grab.x + s[0], grab.y + s[1]);
        ASSERT_TRUE(PumpPanel([&] { return a.pointX == 380 + s[0] && a.pointY == 380 + s[1]; }));
    }
    const POINT tip = {a.pointX, a.pointY};
    ASSERT_EQ(target.x, tip.x);
    ASSERT_EQ(target.y, tip.y);
    ASSERT_TRUE(IsWindowVisible(OutlineWindow()));
    const std::wstring expected = TextFor(tip, kOdd);
    ASSERT_TRUE(PumpPanel([&] { return LoupeShown() && WindowText(LoupeWindow()) == expected; }))
        << WindowText(LoupeWindow());
    CMarkerArea keepOut;
    for (int i = 0; i < kMarkerCount; ++i) {
        if (TenAt(i)->hwnd && IsWindowVisible(TenAt(i)->hwnd)) {
            keepOut.Add(TenAt(i)->hwnd);
        }
    }
    EXPECT_FALSE(keepOut.Covers(tip.x, tip.y));
    ExpectLoupeShows(pattern, tip, g_view.loupeZoom, keepOut, false);
    const CLoupeGrid g = LoupeGridFor(g_view.loupeZoom);
    EXPECT_EQ(kOdd, LoupeAt(kLoupeBorder + g.tipCell + g_view.loupeZoom / 2, kLoupeBorder + g.tipCell + g_view.loupeZoom / 2));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));
}

namespace {

// The tip a loupe's line of text names ("x, y #RRGGBB"); false when it names none.
bool TipNamed(POINT* tip)
{
    long x = 0;
    long y = 0;
    if (swscanf_s(WindowText(LoupeWindow()).c_str(), L"%ld, %ld", &x, &y) != 2) {
        return false;
    }
    tip->x = x;
    tip->y = y;
    return true;
}

// What the loupe shows now is the picture around the tip it names: each block the pattern's pixel
// or the plain grey where Kowrel's windows are, never their drawing; the tip's block and its
// colour in the text the pattern's own. Counts the frames checked.
void ExpectPictureOnly(const CPatternWindow& pattern, int* frames, std::wstring* last)
{
    if (!LoupeShown()) {
        return;
    }
    POINT tip;
    ASSERT_TRUE(TipNamed(&tip)) << WindowText(LoupeWindow());
    const int zoom = g_view.loupeZoom;
    const CLoupeGrid g = LoupeGridFor(zoom);
    for (int dy = -g.before + 1; dy < g.after; ++dy) {
        for (int dx = -g.before + 1; dx < g.after; ++dx) {
            const COLORREF shown = LoupeAt(kLoupeBorder + g.tipCell + dx * zoom + zoom / 2,
                                           kLoupeBorder + g.tipCell + dy * zoom + zoom / 2);
            const COLORREF picture = pattern.At(tip.x + dx, tip.y + dy);
            if (dx == 0 && dy == 0) {
                ASSERT_EQ(picture, shown) << "the tip " << tip.x << "," << tip.y;
            } else if (shown != picture) {
                ASSERT_EQ(RGB(128, 128, 128), shown) << "pixel " << tip.x + dx << "," << tip.y + dy;
            }
        }
    }
    ASSERT_EQ(TextFor(tip, pattern.At(tip.x, tip.y)), WindowText(LoupeWindow()));
    if (*last != WindowText(LoupeWindow())) {
        *last = WindowText(LoupeWindow());
        ++*frames;
    }
}

} // namespace

// After arrow keys on a clicked marker, pressed one by one and held, with the triangle and both
// circles through the tip and the marker's body beside it: every picture the loupe shows is the
// picture beneath, and once the keys rest it shows the tip where the marker is.
TEST_F(LoupePanelTest, AfterArrowKeysTheLoupeShowsThePictureNeverKowrel)
{
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nCircles=1\r\n"
                 "[VertexA]\r\nPointX=400\r\nPointY=400\r\nMuki=1\r\nHaikei=255\r\n"
                 "[VertexB]\r\nPointX=560\r\nPointY=420\r\n[VertexC]\r\nPointX=420\r\nPointY=560\r\n");
    Start();
    const RECT area = {250, 250, 650, 650};
    CPatternWindow pattern(area, POINT{402, 397});
    ASSERT_TRUE(PumpPanel([&] { return pattern.painted; }));
    CTen& a = g_view.vertex[0];
    ClickMarker(a);
    ASSERT_TRUE(MarkerHasTheKeys(a.hwnd));
    ASSERT_TRUE(PumpPanel([] { return !LoupeShown(); }, 2000));
    ASSERT_TRUE(IsWindowVisible(OutlineWindow()));
    ASSERT_TRUE(OutlineCovers(400, 400)) << "the sides start at the tip";

    int frames = 0;
    std::wstring last;
    const auto watch = [&](const std::function<bool()>& until) {
        return PumpPanel([&] {
            ExpectPictureOnly(pattern, &frames, &last);
            return testing::Test::HasFatalFailure() || until();
        }, 2000);
    };
    // Right and Up, one by one: the loupe comes up and follows.
    const struct { WORD key; int x; int y; } presses[] = {
        {VK_RIGHT, 401, 400}, {VK_UP, 401, 399}, {VK_RIGHT, 402, 399}, {VK_UP, 402, 398}, {VK_UP, 402, 397},
    };
    for (const auto& p : presses) {
        PressKey(p.key);
        const std::wstring wanted = TextFor(POINT{p.x, p.y}, pattern.At(p.x, p.y));
        ASSERT_TRUE(watch([&] { return a.pointX == p.x && a.pointY == p.y && WindowText(LoupeWindow()) == wanted; }))
            << WindowText(LoupeWindow());
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(kOdd, LoupeAt(kLoupeBorder + LoupeGridFor(8).tipCell + 4, kLoupeBorder + LoupeGridFor(8).tipCell + 4));
    // Held down: the key repeats every 30 ms, as a keyboard repeats it.
    for (WORD key : {VK_LEFT, VK_DOWN}) {
        for (int i = 0; i < 8; ++i) {
            Key(key, true);
            PumpPanel([&] {
                ExpectPictureOnly(pattern, &frames, &last);
                return HasFatalFailure();
            }, 30);
            ASSERT_FALSE(HasFatalFailure());
        }
        Key(key, false);
    }
    EXPECT_EQ(394, a.pointX);
    EXPECT_EQ(405, a.pointY);
    const std::wstring rest = TextFor(POINT{394, 405}, pattern.At(394, 405));
    EXPECT_TRUE(watch([&] { return WindowText(LoupeWindow()) == rest; })) << WindowText(LoupeWindow());
    EXPECT_GE(frames, 8);
    // The outline leaves the square only while the loupe is up.
    ASSERT_TRUE(PumpPanel([] { return !LoupeShown(); }, 4000));
    EXPECT_TRUE(PumpPanel([&] { return OutlineCovers(394, 405); }));
}

// A loupe that lingers after a key takes no click: one on it reaches another program's window
// beneath.
TEST_F(LoupePanelTest, AClickThroughALingeringLoupeReachesAnotherProgramsWindow)
{
    WriteTestIni("[Kowrel]\r\nOutline=0\r\n[VertexA]\r\nPointX=500\r\nPointY=500\r\nMuki=1\r\n");
    Start();
    COtherProgram other(300, 300, 500, 400);
    ASSERT_TRUE(other.PumpUntilShown());
    CTen& a = g_view.vertex[0];
    ASSERT_TRUE(PumpPanel([&] { return MarkerOnTheScreen(a); })) << "the marker is behind the other window";
    // The other program takes the activation as it shows; a busy machine may tell Kowrel late.
    PumpPanel([&] { return GetForegroundWindow() == other.Window(); }, 3000);
    // Kowrel in front again, as after a click on its panel, then A clicked for the keys.
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    ClickMarker(a);
    ASSERT_TRUE(MarkerHasTheKeys(a.hwnd));
    PressKey(VK_UP);
    ASSERT_TRUE(PumpPanel([] { return LoupeShown(); }));
    const LONG_PTR ex = GetWindowLongPtrW(LoupeWindow(), GWL_EXSTYLE);
    EXPECT_TRUE((ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT));
    const RECT loupe = WindowRect(LoupeWindow());
    const POINT middle = {(loupe.left + loupe.right) / 2, (loupe.top + loupe.bottom) / 2};
    RECT cover;
    GetWindowRect(other.Window(), &cover);
    ASSERT_TRUE(Inside(cover, middle.x, middle.y));
    MouseButtonAt(middle.x, middle.y, MOUSEEVENTF_LEFTDOWN);
    MouseButtonAt(middle.x, middle.y, MOUSEEVENTF_LEFTUP);
    const std::wstring clicked = L"clicked 1 at " + std::to_wstring(middle.x) + L"," + std::to_wstring(middle.y);
    EXPECT_TRUE(PumpPanel([&] { return WindowText(other.Window()) == clicked; })) << WindowText(other.Window());
    // Nothing of Kowrel's took it: the marker is where the key put it.
    EXPECT_EQ(500, a.pointX);
    EXPECT_EQ(499, a.pointY);
}
