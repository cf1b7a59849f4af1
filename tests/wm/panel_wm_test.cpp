// The panel under a window manager (openbox): what the window manager offers for it.
#include <gtest/gtest.h>
#include <string>
#include "support/panel_fixture.h"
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
