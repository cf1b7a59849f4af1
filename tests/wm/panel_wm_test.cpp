// The panel under a window manager (openbox): what the window manager offers for it.
#include <gtest/gtest.h>
#include <string>
#include "res/language.h"
#include "screen_pixels.h"
#include "support/panel_fixture.h"
#include "support/results_fixture.h"
#include "x_windows.h"

// The panel can be minimised, moved and closed; it cannot usefully be maximised or resized, and
// the window manager offers neither.
TEST_F(CPanelTest, TheWindowManagerOffersNoMaximiseForThePanel)
{
    Start();
    // The window manager sets the property once it has taken the panel over.
    std::string actions;
    for (int look = 0; look < 50 && actions.find("_NET_WM_ACTION_") == std::string::npos; ++look) {
        PumpPanelPending();
        actions = ShellOutput("xprop -name Kowrel _NET_WM_ALLOWED_ACTIONS");
    }
    ASSERT_NE(std::string::npos, actions.find("_NET_WM_ALLOWED_ACTIONS")) << actions;
    EXPECT_NE(std::string::npos, actions.find("_NET_WM_ACTION_MINIMIZE")) << actions;
    EXPECT_NE(std::string::npos, actions.find("_NET_WM_ACTION_CLOSE")) << actions;
    EXPECT_NE(std::string::npos, actions.find("_NET_WM_ACTION_MOVE")) << actions;
    EXPECT_EQ(std::string::npos, actions.find("_NET_WM_ACTION_MAXIMIZE")) << actions;
    EXPECT_EQ(std::string::npos, actions.find("_NET_WM_ACTION_RESIZE")) << actions;
    // The panel's own window menu agrees: neither Maximize nor Size is in it, and its style
    // asks for no maximise box.
    HMENU system = GetSystemMenu(g_hPanel, FALSE);
    ASSERT_TRUE(system);
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND));
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(system, SC_SIZE, MF_BYCOMMAND));
    EXPECT_NE(static_cast<UINT>(-1), GetMenuState(system, SC_MINIMIZE, MF_BYCOMMAND));
    EXPECT_NE(static_cast<UINT>(-1), GetMenuState(system, SC_CLOSE, MF_BYCOMMAND));
    EXPECT_EQ(0, GetWindowLongPtrW(g_hPanel, GWL_STYLE) & WS_MAXIMIZEBOX);
}

namespace {

// The window manager's frame around a window: the smallest root window it manages that holds
// the window's client area.
bool FrameOf(HWND window, RECT* frame)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    bool found = false;
    for (const CXWindow& x : RootChildren()) {
        RECT inside;
        if (!x.viewable || x.overrideRedirect || !IntersectRect(&inside, &x.rect, &client) || !EqualRect(&inside, &client)) {
            continue;
        }
        if (!found || (x.rect.right - x.rect.left) * (x.rect.bottom - x.rect.top) <
                          (frame->right - frame->left) * (frame->bottom - frame->top)) {
            *frame = x.rect;
            found = true;
        }
    }
    return found;
}

// The light pixels of the title bar of the active window right of its icon: the title's text
// and the buttons, which are the same for windows of the same styles.
int TitleInk(HWND window)
{
    RECT frame = {0, 0, 0, 0};
    if (!FrameOf(window, &frame)) {
        return -1;
    }
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    const int bottom = client.y - (GetMenu(window) ? GetSystemMetrics(SM_CYMENU) : 0) - 2;
    CScreenShot shot;
    if (!shot.Take()) {
        return -1;
    }
    int ink = 0;
    for (int y = frame.top + 2; y < bottom; ++y) {
        for (int x = frame.left + 22; x < frame.right; ++x) {
            const COLORREF c = shot.At(x, y);
            ink += c != CLR_INVALID && GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200 ? 1 : 0;
        }
    }
    return ink;
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

namespace {

class PanelTitleTest : public CPanelTest, public testing::WithParamInterface<LANGID> {
protected:
    CLanguageScope language_{GetParam()};
};

} // namespace

// The window manager draws the panel's title in its own font: the panel leaves room for all of it.
// The title's text shows as many light pixels as on a wide window of the same title and buttons.
TEST_P(PanelTitleTest, TheWindowManagerShowsThePanelsWholeTitle)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = L"KowrelTitleReference";
    RegisterClassW(&wc);
    HWND wide = CreateWindowExW(0, wc.lpszClassName, L"Kowrel", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 500, 600,
                                600, 150, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(wide);
    ShowWindow(wide, SW_SHOW);
    SetForegroundWindow(wide);
    ASSERT_TRUE(PumpPanel([wide] { return GetForegroundWindow() == wide; }));
    int whole = -1;
    ASSERT_TRUE(PumpPanel([&] {
        const int ink = TitleInk(wide);
        const bool same = ink > 0 && ink == whole;
        whole = ink;
        return same;
    }, 5000));

    WriteTestIni("[Frame Section]\r\nIchiX=400\r\nIchiY=300\r\n");
    Start();
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    int shown = -1;
    EXPECT_TRUE(PumpPanel([&] {
        shown = TitleInk(g_hPanel);
        return shown == whole;
    }, 3000)) << "the title's text shows " << shown << " light pixels, " << whole << " on a wide window";
    DestroyWindow(wide);
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelTitleTest, testing::Values(kLanguageJapanese, kLanguageEnglish),
                         [](const testing::TestParamInfo<LANGID>& info) {
                             return std::string(info.param == kLanguageJapanese ? "Japanese" : "English");
                         });
