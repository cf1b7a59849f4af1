// Under a window manager (openbox) the screen itself shows Kowrel's active dialog in front of a
// marker that lies under it, also after the markers were put in front again; and the marker in
// front once the panel is active again. (The window manager stacks its frames below the windows it
// does not manage, as the markers are: the markers under the dialog leave the screen meanwhile.)
#include <windows.h>
#include <gtest/gtest.h>
#include "front/keep_in_front.h"
#include "options/settings_frame.h"
#include "screen_pixels.h"
#include "support/panel_fixture.h"

namespace {

const COLORREF kMarkerColour = RGB(0, 160, 80);

bool ScreenShows(POINT p, COLORREF colour)
{
    CScreenShot shot;
    return shot.Take() && shot.At(p.x, p.y) == colour;
}

} // namespace

TEST_F(CPanelTest, TheActiveSettingsDialogCoversAMarkerOnTheScreen)
{
    WriteTestIni("[Kowrel]\r\nLoupe=0\r\n[Frame Section]\r\nIchiX=64\r\nIchiY=256\r\n"
                 "[ModelA]\r\nHaikei=5283840\r\nMojiIro=5283840\r\n");
    Start();
    ASSERT_TRUE(FinishBlinking());
    PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && GetForegroundWindow() == g_hSettingsDlg; }, 4000));
    PumpPanelPending();
    // The reference marker moved under the dialog, below its tabs, where the dialog shows its face.
    RECT dialog;
    GetWindowRect(g_hSettingsDlg, &dialog);
    CTen& model = g_view.model[0];
    const POINT middle = {(dialog.left + dialog.right) / 2, dialog.bottom - 60};
    SetWindowPos(model.hwnd, nullptr, middle.x - model.labelX, middle.y - model.labelY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const POINT body = MarkerBody(model.hwnd);
    EXPECT_TRUE(PumpPanel([&] { return !ScreenShows(body, kMarkerColour); }, 2000)) << "the marker shows over the dialog";
    BringKowrelToFront();
    PumpPanelPending();
    EXPECT_TRUE(PumpPanel([&] { return !ScreenShows(body, kMarkerColour); }, 2000))
        << "the marker shows over the dialog after the markers were put in front";
    // The panel active: the marker in front of the dialog.
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    EXPECT_TRUE(PumpPanel([&] { return ScreenShows(body, kMarkerColour); }, 3000)) << "the marker stays behind the dialog";
}
