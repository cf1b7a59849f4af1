// The outline window in the running panel: its region, click-through, following a drag, its place
// under the markers, and the two menu switches with their settings keys.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "outline/outline_window.h"
#include "core/loupe_geometry.h"
#include "front/topmost_band.h"
#include "core/loupe_picture.h"
#include "screen/pixel_bitmap.h"
#include "support/outline_ideal.h"
#include "support/panel_fixture.h"

namespace {

std::string TriangleIni(int ax, int ay, int bx, int by, int cx, int cy, const char* kowrel)
{
    std::ostringstream s;
    s << "[Kowrel]\r\n" << kowrel << "[Frame Section]\r\nIchiX=20\r\nIchiY=20\r\n"
      << "[VertexA]\r\nPointX=" << ax << "\r\nPointY=" << ay << "\r\nMuki=0\r\n"
      << "[VertexB]\r\nPointX=" << bx << "\r\nPointY=" << by << "\r\n"
      << "[VertexC]\r\nPointX=" << cx << "\r\nPointY=" << cy << "\r\n";
    return s.str();
}

// The outline's pixels on the screen, read from the picture the window shows, over its window
// rectangle and a margin around it; empty while the window is hidden.
CPixelSet OutlinePixels()
{
    CPixelSet pixels;
    HWND outline = OutlineWindow();
    if (!outline || !IsWindowVisible(outline)) {
        return pixels;
    }
    RECT box;
    GetWindowRect(outline, &box);
    for (int y = box.top - 2; y < box.bottom + 2; ++y) {
        for (int x = box.left - 2; x < box.right + 2; ++x) {
            if (OutlineCovers(x, y)) {
                pixels.insert(std::make_pair(x, y));
            }
        }
    }
    return pixels;
}

bool UnderAMarker(int x, int y)
{
    const POINT p = {x, y};
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        RECT r;
        if (marker && IsWindowVisible(marker) && GetWindowRect(marker, &r) && PtInRect(&r, p)) {
            return true;
        }
    }
    return false;
}

// What the screen shows inside the outline's window rectangle, away from the markers: the pixels
// in the outline's colour.
CPixelSet ScreenPixelsOfColour(COLORREF colour)
{
    CPixelSet pixels;
    RECT box;
    GetWindowRect(OutlineWindow(), &box);
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    CPixelBitmap picture;
    if (!MakePixelBitmap(w, h, &picture)) {
        return pixels;
    }
    HDC screen = GetDC(nullptr);
    BitBlt(picture.dc, 0, 0, w, h, screen, box.left, box.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    const uint32_t ink = PixelFromColour(colour);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((picture.bits[y * w + x] & 0xFFFFFF) == ink && !UnderAMarker(box.left + x, box.top + y)) {
                pixels.insert(std::make_pair(box.left + x, box.top + y));
            }
        }
    }
    FreePixelBitmap(&picture);
    return pixels;
}

CPixelSet AwayFromMarkers(const CPixelSet& pixels)
{
    CPixelSet away;
    for (const auto& p : pixels) {
        if (!UnderAMarker(p.first, p.second)) {
            away.insert(p);
        }
    }
    return away;
}

// The pixels in one set and not in the other, for a failure message; empty when they are equal.
std::string Difference(const CPixelSet& expected, const CPixelSet& actual)
{
    std::ostringstream s;
    int shown = 0;
    for (const auto& p : expected) {
        if (!actual.count(p) && shown++ < 8) {
            s << " missing " << p.first << "," << p.second;
        }
    }
    for (const auto& p : actual) {
        if (!expected.count(p) && shown++ < 16) {
            s << " extra " << p.first << "," << p.second;
        }
    }
    return s.str();
}

CPixelSet IdealOutline(int ax, int ay, int bx, int by, int cx, int cy)
{
    CPixelSet ideal;
    AddIdealTriangle(ax, ay, bx, by, cx, cy, &ideal);
    return ideal;
}

// Position of a window in the z-order from the top, or -1.
int ZIndex(HWND window)
{
    int i = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++i) {
        if (w == window) {
            return i;
        }
    }
    return -1;
}

bool MarkersAboveOutline()
{
    const int outline = ZIndex(OutlineWindow());
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        if (marker && IsWindowVisible(marker) && ZIndex(marker) > outline) {
            return false;
        }
    }
    return true;
}

// Every marker window that is shown lies above the outline, once the queued messages are handled.
void ExpectMarkersAboveOutline(const char* when)
{
    PumpPanel(MarkersAboveOutline, 1000);
    const int outline = ZIndex(OutlineWindow());
    ASSERT_GE(outline, 0) << when;
    EXPECT_TRUE(GetWindowLongW(OutlineWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST) << when;
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND marker = TenAt(i)->hwnd;
        if (marker && IsWindowVisible(marker)) {
            EXPECT_LT(ZIndex(marker), outline) << when << ": marker " << i;
        }
    }
}

bool MenuChecked(int id)
{
    return (GetMenuState(GetMenu(g_hPanel), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// A plain window under the outline that counts the clicks it gets.
int g_clicks = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        ++g_clicks;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateCountingWindow(int x, int y, int width, int height)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"KowrelClickCounter";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, x, y, width, height,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

class COutlineTest : public CPanelTest {
};

TEST_F(COutlineTest, PictureAndScreenHoldExactlyTheIdealLinesAndCircles)
{
    struct {
        int ax, ay, bx, by, cx, cy;
        int ix, iy, r, ox, oy, R;
    } const cases[] = {
        {400, 300, 700, 300, 500, 100, 520, 226, 74, 550, 250, 158},
        {500, 400, 600, 400, 500, 500, 529, 429, 29, 550, 450, 71},
        {640, 200, 900, 700, 380, 650, 633, 520, 154, 656, 509, 310},
    };
    HWND background = CreateCountingWindow(0, 0, 1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ax);
        ResetView();
        WriteTestIni(TriangleIni(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, "Circles=1\r\n") +
                     "[I]\r\nShow=1\r\n[O]\r\nShow=1\r\n");
        Start();
        ASSERT_TRUE(OutlineWindow());
        CPixelSet ideal = IdealOutline(c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
        AddIdealCircle(c.ix, c.iy, c.r, &ideal);
        AddIdealCircle(c.ox, c.oy, c.R, &ideal);
        EXPECT_EQ("", Difference(ideal, OutlinePixels()));
        // On the screen, over a white window: exactly these pixels in VertexA's colour, once the
        // window system has put them there.
        const CPixelSet away = AwayFromMarkers(ideal);
        PumpPanel([&] { return Difference(away, ScreenPixelsOfColour(g_view.vertex[0].haikei)).empty(); }, 2000);
        EXPECT_EQ("", Difference(away, ScreenPixelsOfColour(g_view.vertex[0].haikei)));
        EXPECT_EQ(c.ix, g_view.incentre.pointX);
        EXPECT_EQ(c.oy, g_view.circumcentre.pointY);
        EndPanel();
    }
    DestroyWindow(background);
}

TEST_F(COutlineTest, NothingIsShownForAFlatTriangleOrAHiddenVertex)
{
    WriteTestIni(TriangleIni(400, 300, 500, 350, 600, 400, "Circles=1\r\n"));
    Start();
    ASSERT_TRUE(OutlineWindow());
    EXPECT_FALSE(IsWindowVisible(OutlineWindow()));
    EndPanel();

    ResetView();
    WriteTestIni(TriangleIni(400, 300, 600, 300, 500, 500, ""));
    Start();
    ASSERT_TRUE(IsWindowVisible(OutlineWindow()));
    // VertexC switched off, as the each-point page does on Apply, then on again.
    g_view.vertex[2].show = false;
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(OutlineWindow()));
    g_view.vertex[2].show = true;
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(OutlineWindow()));
    EXPECT_EQ("", Difference(IdealOutline(400, 300, 600, 300, 500, 500), OutlinePixels()));
}

TEST_F(COutlineTest, AClickOnTheOutlineReachesTheWindowUnderIt)
{
    HWND under = CreateCountingWindow(350, 250, 600, 500);
    ASSERT_TRUE(under);
    WriteTestIni(TriangleIni(400, 300, 900, 300, 650, 700, "Circles=1\r\n"));
    Start();
    PumpPanelPending();
    // The middle of side AB and the leftmost pixel of the circumcircle, far from every marker.
    const CPixelSet pixels = OutlinePixels();
    const POINT targets[] = {{650, 300}, {372, 422}};
    for (const POINT& p : targets) {
        ASSERT_TRUE(pixels.count(std::make_pair(p.x, p.y))) << p.x << "," << p.y;
        EXPECT_EQ(under, WindowFromPoint(p));
        const int before = g_clicks;
        MoveCursor(p.x, p.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(PumpPanel([&] { return g_clicks == before + 1; }));
        EXPECT_NE(OutlineWindow(), GetCapture());
        MouseButton(MOUSEEVENTF_LEFTUP);
        PumpPanel([] { return GetAsyncKeyState(VK_LBUTTON) >= 0; }, 500);
        EXPECT_NE(OutlineWindow(), GetForegroundWindow());
        EXPECT_NE(OutlineWindow(), GetActiveWindow());
        EXPECT_NE(OutlineWindow(), GetFocus());
    }
    const LONG_PTR ex = GetWindowLongPtrW(OutlineWindow(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(OutlineWindow(), GWL_STYLE) & WS_CAPTION);
    DestroyWindow(under);
}

TEST_F(COutlineTest, DraggingAVertexMovesTheOutlineWithIt)
{
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, ""));
    Start();
    ASSERT_TRUE(g_view.loupe);
    ASSERT_TRUE(PumpPanel([] { return OutlinePixels() == IdealOutline(400, 300, 700, 300, 500, 100); }));
    CTen& a = g_view.vertex[0];
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    // While the loupe shows the tip, the outline leaves the loupe's square to the picture.
    const struct { int dx, dy; } steps[] = {{20, 10}, {-60, 45}};
    for (const auto& step : steps) {
        const int x = 400 + step.dx;
        const int y = 300 + step.dy;
        MoveCursor(body.x + step.dx, body.y + step.dy);
        ASSERT_TRUE(PumpPanel([&] { return a.pointX == x && a.pointY == y; }));
        const CPixelSet ideal = IdealOutline(x, y, 700, 300, 500, 100);
        const RECT square = LoupeSourceRect(x, y, LoupeGridFor(g_view.loupeZoom));
        CPixelSet left;
        for (const auto& p : ideal) {
            const POINT q = {p.first, p.second};
            if (!PtInRect(&square, q)) {
                left.insert(p);
            }
        }
        ASSERT_LT(left.size(), ideal.size()) << x;
        EXPECT_TRUE(PumpPanel([&] { return OutlinePixels() == left; })) << x << " " << Difference(left, OutlinePixels());
    }
    // Onto the line BC: flat, and the outline goes.
    MoveCursor(body.x + 500, body.y + 200);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 900 && a.pointY == 500; }));
    EXPECT_TRUE(PumpPanel([] { return !IsWindowVisible(OutlineWindow()); }));
    // Back, and released: the whole outline again.
    MoveCursor(body.x - 60, body.y + 45);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == 340 && a.pointY == 345; }));
    MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpPanel([] { return OutlinePixels() == IdealOutline(340, 345, 700, 300, 500, 100); }))
        << Difference(IdealOutline(340, 345, 700, 300, 500, 100), OutlinePixels());
}

// The outline's pixels that lie on a marker's shape, where the screen must show the marker.
CPixelSet UnderMarker(const CPixelSet& pixels, HWND marker)
{
    CPixelSet under;
    RECT box;
    GetWindowRect(marker, &box);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(marker, region) == ERROR) {
        SetRectRgn(region, 0, 0, box.right - box.left, box.bottom - box.top);
    }
    OffsetRgn(region, box.left, box.top);
    for (const auto& p : pixels) {
        if (PtInRegion(region, p.first, p.second)) {
            under.insert(p);
        }
    }
    DeleteObject(region);
    return under;
}

COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

// During a drag with the real mouse and after it: the window's picture and the screen hold the
// new sides and circles only, and where side BC runs under marker B the screen shows the marker.
TEST_F(COutlineTest, DuringAndAfterADragTheScreenShowsTheNewShapeUnderTheMarkers)
{
    HWND background = CreateCountingWindow(0, 0, 1280, 1024);
    // Without the loupe, whose magnified picture beside the tip shows the outline's ink too.
    std::string ini = TriangleIni(400, 300, 700, 300, 440, 380, "Circles=1\r\nLoupe=0\r\n");
    ini.replace(ini.find("Muki=0"), 6, "Muki=0\r\nHaikei=65280");
    // B's body lies left of its tip, along side BC: the tip pixel itself stays open to what lies below.
    ini.replace(ini.find("[VertexB]\r\n"), 11, "[VertexB]\r\nHaikei=255\r\nMuki=3\r\n");
    WriteTestIni(ini);
    Start();
    CTen& a = g_view.vertex[0];
    CTen& b = g_view.vertex[1];
    const COLORREF ink = RGB(0, 255, 0);
    ASSERT_EQ(ink, a.haikei);
    ASSERT_NE(ink, b.haikei);

    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    struct {
        int dx, dy;
        bool release;
    } const steps[] = {{3, 1, false}, {7, 2, false}, {-12, 5, false}, {-30, 20, true}};
    for (const auto& step : steps) {
        const int x = 400 + step.dx;
        const int y = 300 + step.dy;
        SCOPED_TRACE(x);
        MoveCursor(body.x + step.dx, body.y + step.dy);
        ASSERT_TRUE(PumpPanel([&] { return a.pointX == x && a.pointY == y; }));
        if (step.release) {
            MouseButton(MOUSEEVENTF_LEFTUP);
            ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        }
        CPixelSet ideal = IdealOutline(x, y, 700, 300, 440, 380);
        const CPixelSet lines = ideal;
        CTriangle triangle;
        MeasureTriangle(&triangle);
        COutlineShape shape;
        ResolveOutlineFor(triangle, &shape);
        ASSERT_TRUE(shape.circle[0].shown && shape.circle[1].shown);
        AddIdealCircle(shape.circle[0].x, shape.circle[0].y, shape.circle[0].radius, &ideal);
        AddIdealCircle(shape.circle[1].x, shape.circle[1].y, shape.circle[1].radius, &ideal);
        EXPECT_TRUE(PumpPanel([&] { return OutlinePixels() == ideal; })) << Difference(ideal, OutlinePixels());
        EXPECT_TRUE(PumpPanel([&] { return ScreenPixelsOfColour(ink) == AwayFromMarkers(ideal); }))
            << Difference(AwayFromMarkers(ideal), ScreenPixelsOfColour(ink));
        ExpectMarkersAboveOutline("drag");
        // Side BC runs under marker B's body: there the screen shows B, never the outline's ink.
        const CPixelSet hidden = UnderMarker(lines, b.hwnd);
        ASSERT_FALSE(hidden.empty());
        for (const auto& p : hidden) {
            EXPECT_NE(ink, ScreenPixel(p.first, p.second)) << p.first << "," << p.second;
        }
    }
    DestroyWindow(background);
}

TEST_F(COutlineTest, MarkersStayAboveTheOutline)
{
    // Side AB runs through the pointer of marker A (direction 0: the body lies right and down).
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, ""));
    Start();
    ExpectMarkersAboveOutline("at start");

    CTen& a = g_view.vertex[0];
    const POINT onBoth = {404, 300};
    ASSERT_TRUE(OutlinePixels().count(std::make_pair(onBoth.x, onBoth.y)));
    ASSERT_EQ(a.hwnd, WindowFromPoint(onBoth));

    // A click on the panel brings it and its owned windows forward.
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    MoveCursor(panel.left + 30, panel.top + 8);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    PumpPanel([] { return GetForegroundWindow() == g_hPanel && GetAsyncKeyState(VK_LBUTTON) >= 0; }, 2000);
    ExpectMarkersAboveOutline("after a click on the panel");

    ClickMarker(a);
    ExpectMarkersAboveOutline("after a click on a marker");

    // The panel changes its band both ways; the markers join the band again above the outline.
    g_view.general.temae = true;
    PlaceInBand(g_hPanel);
    ExpectMarkersAboveOutline("panel on top");
    g_view.general.temae = false;
    PlaceInBand(g_hPanel);
    ExpectMarkersAboveOutline("panel back");
    EXPECT_EQ(a.hwnd, WindowFromPoint(onBoth));
}

TEST_F(COutlineTest, MenuSwitchesToggleSaveAndReadBack)
{
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, ""));
    Start();
    EXPECT_TRUE(MenuChecked(IDM_OUTLINE));
    EXPECT_FALSE(MenuChecked(IDM_CIRCLES));
    const CPixelSet lines = IdealOutline(400, 300, 700, 300, 500, 100);
    CPixelSet circles;
    AddIdealCircle(520, 226, 74, &circles);
    AddIdealCircle(550, 250, 158, &circles);
    CPixelSet both = lines;
    both.insert(circles.begin(), circles.end());
    EXPECT_EQ("", Difference(lines, OutlinePixels()));

    SendMessageW(g_hPanel, WM_COMMAND, IDM_CIRCLES, 0);
    EXPECT_TRUE(MenuChecked(IDM_CIRCLES));
    EXPECT_TRUE(g_view.circles);
    EXPECT_EQ("", Difference(both, OutlinePixels()));

    SendMessageW(g_hPanel, WM_COMMAND, IDM_OUTLINE, 0);
    EXPECT_FALSE(MenuChecked(IDM_OUTLINE));
    EXPECT_FALSE(g_view.outline);
    EXPECT_EQ("", Difference(circles, OutlinePixels()));

    SendMessageW(g_hPanel, WM_COMMAND, IDM_CIRCLES, 0);
    EXPECT_FALSE(MenuChecked(IDM_CIRCLES));
    EXPECT_FALSE(IsWindowVisible(OutlineWindow()));

    SendMessageW(g_hPanel, WM_COMMAND, IDM_CIRCLES, 0);
    EndPanel();
    EXPECT_EQ("0", IniValue("Kowrel", "Outline"));
    EXPECT_EQ("1", IniValue("Kowrel", "Circles"));

    ResetView();
    Start();
    EXPECT_FALSE(g_view.outline);
    EXPECT_TRUE(g_view.circles);
    EXPECT_FALSE(MenuChecked(IDM_OUTLINE));
    EXPECT_TRUE(MenuChecked(IDM_CIRCLES));
    EXPECT_EQ("", Difference(circles, OutlinePixels()));
    EndPanel();

    // Values other than 0 and 1 give the defaults: the triangle on, the circles off.
    ResetView();
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, "Outline=2\r\nCircles=-1\r\n"));
    Start();
    EXPECT_TRUE(MenuChecked(IDM_OUTLINE));
    EXPECT_FALSE(MenuChecked(IDM_CIRCLES));
    EXPECT_EQ("", Difference(lines, OutlinePixels()));
}

TEST_F(COutlineTest, AMinimisedPanelTakesTheOutlineAway)
{
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, ""));
    Start();
    ASSERT_TRUE(IsWindowVisible(OutlineWindow()));
    ShowWindow(g_hPanel, SW_MINIMIZE);
    EXPECT_TRUE(PumpPanel([] { return !IsWindowVisible(OutlineWindow()); }));
    ShowWindow(g_hPanel, SW_RESTORE);
    EXPECT_TRUE(PumpPanel([] { return IsWindowVisible(OutlineWindow()) != FALSE; }));
    EXPECT_EQ("", Difference(IdealOutline(400, 300, 700, 300, 500, 100), OutlinePixels()));
    ExpectMarkersAboveOutline("restored");
}

TEST_F(COutlineTest, TheOutlineTakesVertexAsColour)
{
    std::string ini = TriangleIni(400, 300, 700, 300, 500, 100, "");
    ini.replace(ini.find("Muki=0"), 6, "Muki=0\r\nHaikei=65280");
    WriteTestIni(ini);
    Start();
    ASSERT_TRUE(IsWindowVisible(OutlineWindow()));
    // Read the pixel the window paints in the middle of side AB, once it is on the screen.
    auto pixel = [] {
        HDC screen = GetDC(nullptr);
        const COLORREF at = GetPixel(screen, 600, 300);
        ReleaseDC(nullptr, screen);
        return at;
    };
    PumpPanel([&] { return pixel() == RGB(0, 255, 0); }, 2000);
    EXPECT_EQ(RGB(0, 255, 0), pixel());
}

} // namespace

namespace {

// Colours of a hand-edited file with bits above the 24 of a colour: read as the low 24 bits, the
// outline is its ideal lines over the window beneath, with no box of another colour around them.
TEST_F(COutlineTest, AColourWithHighBitsShowsANormalOutline)
{
    const struct {
        const char* haikei;
        COLORREF ink;
    } cases[] = {
        {"4294967295", RGB(255, 255, 255)},
        {"4278255360", RGB(0, 255, 0)},    // 0xFF00FF00
    };
    HWND background = CreateCountingWindow(0, 0, 1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.haikei);
        ResetView();
        std::string ini = TriangleIni(400, 300, 700, 300, 500, 100, "");
        ini.replace(ini.find("Muki=0"), 6, std::string("Muki=0\r\nHaikei=") + c.haikei);
        WriteTestIni(ini);
        Start();
        ASSERT_TRUE(OutlineWindow());
        EXPECT_EQ(c.ink, g_view.vertex[0].haikei);
        EXPECT_EQ("", Difference(IdealOutline(400, 300, 700, 300, 500, 100), OutlinePixels()));
        // The outline's ink on the screen before it is read.
        PumpPanel([&] { return !ScreenPixelsOfColour(c.ink).empty(); }, 2000);
        PumpPanelPending();
        RECT box;
        GetWindowRect(OutlineWindow(), &box);
        size_t away = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                away += UnderAMarker(x, y) ? 0 : 1;
            }
        }
        const CPixelSet ink = ScreenPixelsOfColour(c.ink);
        const CPixelSet white = ScreenPixelsOfColour(RGB(255, 255, 255));
        CPixelSet shown = ink;
        shown.insert(white.begin(), white.end());
        EXPECT_EQ(away, shown.size()) << "pixels of another colour in the outline's box";
        if (c.ink != RGB(255, 255, 255)) {
            EXPECT_EQ("", Difference(AwayFromMarkers(IdealOutline(400, 300, 700, 300, 500, 100)), ink));
        }
        // The marker's shape is filled with that colour (its label takes the rest).
        HWND marker = g_view.vertex[0].hwnd;
        ASSERT_TRUE(marker);
        EXPECT_TRUE(IsWindowVisible(marker));
        RECT m;
        GetWindowRect(marker, &m);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, GetWindowRgn(marker, shape));
        const int mw = m.right - m.left;
        const int mh = m.bottom - m.top;
        CPixelBitmap picture;
        ASSERT_TRUE(MakePixelBitmap(mw, mh, &picture));
        HDC screen = GetDC(nullptr);
        BitBlt(picture.dc, 0, 0, mw, mh, screen, m.left, m.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        GdiFlush();
        int inside = 0;
        int inked = 0;
        for (int y = 0; y < mh; ++y) {
            for (int x = 0; x < mw; ++x) {
                if (PtInRegion(shape, x, y)) {
                    ++inside;
                    inked += (picture.bits[y * mw + x] & 0xFFFFFF) == PixelFromColour(c.ink) ? 1 : 0;
                }
            }
        }
        FreePixelBitmap(&picture);
        DeleteObject(shape);
        EXPECT_GT(inside, 50);
        EXPECT_GT(2 * inked, inside) << inked << " of " << inside << " pixels of the marker in its colour";
        EndPanel();
    }
    DestroyWindow(background);
}

} // namespace

namespace {

COutlineShape Shape(bool lines, int ax, int ay, int bx, int by, int cx, int cy, COLORREF colour)
{
    COutlineShape s = {};
    s.lines = lines;
    s.tip[0].x = ax;
    s.tip[0].y = ay;
    s.tip[1].x = bx;
    s.tip[1].y = by;
    s.tip[2].x = cx;
    s.tip[2].y = cy;
    s.colour = colour;
    return s;
}

COutlineShape WithCircle(COutlineShape s, int which, int x, int y, int radius)
{
    s.circle[which].shown = true;
    s.circle[which].x = x;
    s.circle[which].y = y;
    s.circle[which].radius = radius;
    return s;
}

// A picture may leave the outline on the screen only where the shape drawn over it holds every
// pixel the outline shows, in the same colour.
TEST_F(COutlineTest, ThePictureKeepsTheOutlineOnlyWhereItsShapeCoversEveryPixelOfIt)
{
    WriteTestIni(TriangleIni(400, 300, 700, 300, 500, 100, ""));
    Start();
    const COLORREF red = RGB(255, 0, 0);
    const COutlineShape sides = Shape(true, 300, 300, 700, 320, 500, 650, red);
    const COutlineShape withIncircle = WithCircle(sides, 0, 500, 420, 110);
    const COutlineShape none = Shape(false, 300, 300, 700, 320, 500, 650, red);
    const struct {
        const char* what;
        COutlineShape shown;
        COutlineShape picture;
        bool within;
    } cases[] = {
        {"the same sides", sides, sides, true},
        {"the picture adds a circle", sides, withIncircle, true},
        {"the same sides and circle", withIncircle, withIncircle, true},
        {"another colour", sides, Shape(true, 300, 300, 700, 320, 500, 650, RGB(0, 0, 255)), false},
        {"a tip one pixel away", sides, Shape(true, 301, 300, 700, 320, 500, 650, red), false},
        {"the picture has no sides", sides, WithCircle(none, 0, 500, 420, 110), false},
        {"the picture has no circle", withIncircle, sides, false},
        {"the picture's circle one pixel larger", withIncircle, WithCircle(sides, 0, 500, 420, 111), false},
        {"the picture's circle is the other one", withIncircle, WithCircle(sides, 1, 500, 420, 110), false},
        {"the outline shows nothing", none, sides, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowOutline(c.shown);
        EXPECT_EQ(c.within, OutlineWithin(c.picture));
    }
    // Just drawn, the pixels may not be on the screen yet; they are after a while.
    ShowOutline(withIncircle);
    ShowOutline(sides);
    EXPECT_FALSE(OutlineSettledOnScreen());
    EXPECT_TRUE(PumpPanel([] { return OutlineSettledOnScreen(); }));
    ShowOutline(sides);
    EXPECT_TRUE(OutlineSettledOnScreen()) << "the same shape again changes nothing";
    // A repaint still due: the screen may show other pixels than the shape.
    ASSERT_TRUE(OutlineWithin(sides));
    InvalidateRect(OutlineWindow(), nullptr, FALSE);
    EXPECT_FALSE(OutlineWithin(sides));
    UpdateWindow(OutlineWindow());
    EXPECT_TRUE(OutlineWithin(sides));
}

} // namespace
