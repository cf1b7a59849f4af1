// Which part of a window a capture of an area has to wait for: the box of its visible pixels there.
#include <gtest/gtest.h>
#include "picture/picture_capture.h"

namespace {

// The window is created without WS_VISIBLE, so it never appears, and as a bare popup its rectangle
// is exactly the one asked for. Registering the class again on later calls fails harmlessly, since
// the class already exists. The caller destroys the window.
HWND Popup(int x, int y, int width, int height)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KowrelVisibleBoxTest";
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, x, y, width,
                           height, nullptr, nullptr, wc.hInstance, nullptr);
}

// No region and an empty region are opposites: without one the whole rectangle counts, with an
// empty one nothing does.
enum CShapeKind { kNoRegion, kInnerSquare, kEmptyRegion };

TEST(VisibleBoxTest, TheWindowsRectangleCutByItsShapeAndTheArea)
{
    // A 40 x 40 window at (100, 100); its shape, where it has one, is the square (110, 110)-(130, 130).
    const struct {
        const char* what;
        CShapeKind shape;
        RECT area;
        RECT box;    // empty: nothing to wait for
    } cases[] = {
        {"whole shape inside", kInnerSquare, {0, 0, 1280, 1024}, {110, 110, 130, 130}},
        {"area over the window's empty corner only", kInnerSquare, {90, 90, 110, 110}, {0, 0, 0, 0}},
        {"area cuts the shape", kInnerSquare, {120, 0, 1280, 1024}, {120, 110, 130, 130}},
        {"area touches the shape by one pixel", kInnerSquare, {129, 129, 200, 200}, {129, 129, 130, 130}},
        {"area ends where the shape begins", kInnerSquare, {0, 0, 110, 1024}, {0, 0, 0, 0}},
        {"area elsewhere", kInnerSquare, {500, 500, 600, 600}, {0, 0, 0, 0}},
        {"no region: the rectangle", kNoRegion, {0, 0, 1280, 1024}, {100, 100, 140, 140}},
        {"no region, cut", kNoRegion, {90, 120, 105, 1024}, {100, 120, 105, 140}},
        {"an empty region shows nothing", kEmptyRegion, {0, 0, 1280, 1024}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so no shape is left over from the one before.
        HWND window = Popup(100, 100, 40, 40);
        ASSERT_TRUE(window);
        if (c.shape == kInnerSquare) {
            // Region coordinates start at the window's corner, so 10 to 30 becomes 110 to 130 on
            // the screen. The system owns the region once it is set, so the test does not delete
            // it.
            SetWindowRgn(window, CreateRectRgn(10, 10, 30, 30), FALSE);
        } else if (c.shape == kEmptyRegion) {
            SetWindowRgn(window, CreateRectRgn(0, 0, 0, 0), FALSE);
        }
        const RECT box = VisibleBoxIn(window, c.area);
        // Any empty rectangle will do as the answer, so its edges are not compared.
        if (IsRectEmpty(&c.box)) {
            EXPECT_TRUE(IsRectEmpty(&box)) << box.left << "," << box.top << "-" << box.right << "," << box.bottom;
        } else {
            EXPECT_EQ(c.box.left, box.left);
            EXPECT_EQ(c.box.top, box.top);
            EXPECT_EQ(c.box.right, box.right);
            EXPECT_EQ(c.box.bottom, box.bottom);
        }
        DestroyWindow(window);
    }
}

// A window with a frame: a window manager draws its border outside the rectangle, so the pixels
// around it are waited for too, also where only they lie in the area.
TEST(VisibleBoxTest, AFramedWindowTakesThePixelsAroundItsRectangle)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KowrelFramedBoxTest";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"framed", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 100, 100,
                                  200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    const RECT all = {0, 0, 1280, 1024};
    const RECT whole = VisibleBoxIn(window, all);
    EXPECT_EQ(92, whole.left);
    EXPECT_EQ(92, whole.top);
    EXPECT_EQ(308, whole.right);
    EXPECT_EQ(208, whole.bottom);
    // An area that begins a pixel below the window.
    const RECT below = {0, 201, 1280, 1024};
    const RECT line = VisibleBoxIn(window, below);
    EXPECT_FALSE(IsRectEmpty(&line));
    EXPECT_EQ(201, line.top);
    const RECT away = {0, 220, 1280, 1024};
    const RECT none = VisibleBoxIn(window, away);
    EXPECT_TRUE(IsRectEmpty(&none));
    DestroyWindow(window);
}

} // namespace
