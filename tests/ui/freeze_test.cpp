// Freezing the screen with the real panel, markers, keys and mouse: a picture of the test program
// stands still under Kowrel while another program's window covers it on the live desktop; the
// markers snap onto the still's corners, the loupe and Copy picture show the still, and the freeze
// ends with F3, the menu item, another program activated or a display change.
#include <windows.h>
#include <gtest/gtest.h>
#include <math.h>
#include <psapi.h>
#include <memory>
#include <string>
#include <vector>
#include "app/freeze_screen.h"
#include "picture/picture_capture.h"
#include "picture/picture_compose.h"
#include "core/loupe_picture.h"
#include "core/still_picture.h"
#include "freeze/still.h"
#include "loupe/loupe.h"
#include "marker/snap_release.h"
#include "screen/still_source.h"
#include "support/drag_input.h"
#include "support/other_program.h"
#include "support/panel_fixture.h"
#include "support/picture_check.h"
#include "support/picture_window.h"
#include "support/png_decode.h"
#include "support/screen_check.h"
#include "support/snap_pictures.h"

namespace {

const int kPictureWidth = 1100;
const int kPictureHeight = 690;
// The filled triangle's corners, in screen pixels (the picture lies at the screen's corner).
const POINT kCorners[3] = {{560, 600}, {980, 560}, {700, 230}};
// Where the other program's window covers the picture on the live desktop: the whole triangle.
const RECT kCover = {500, 180, 1050, 650};

// White, the triangle in black, and a checkerboard under the reference markers and the panel's
// neighbourhood, so that a pixel of the wrong place or of a window shows.
CSnapImage Picture()
{
    CSnapImage image = FlatPicture(kPictureWidth, kPictureHeight, Grey(255));
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 480; ++x) {
            image.pixels[static_cast<size_t>(y) * kPictureWidth + x] =
                ((x / 3 + y / 3) & 1) ? Rgb(40 + x % 200, 90, 200 - y % 150) : Grey(250);
        }
    }
    std::vector<CPicturePoint> corners;
    for (const POINT& c : kCorners) {
        corners.push_back({static_cast<double>(c.x), static_cast<double>(c.y)});
    }
    FillConvex(image, corners, Grey(0), false);
    return image;
}

bool FreezeChecked()
{
    return (GetMenuState(GetMenu(g_hPanel), IDM_FREEZE, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::wstring Length(POINT a, POINT b)
{
    wchar_t text[32];
    swprintf_s(text, 32, L"%.2f", hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y)));
    return text;
}

// How many pixels of the window's rectangle the screen shows as the still has them: few, where the
// window is in front of the still on the screen.
int PixelsShowingTheStill(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    const COutlineBox box = {r.left, r.top, r.right, r.bottom};
    const std::vector<uint32_t> screen = Screen(box);
    std::vector<uint32_t> still(screen.size());
    if (screen.empty() || !ReadStill(r, still.data(), r.right - r.left)) {
        return -1;
    }
    int same = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        same += screen[i] == still[i] ? 1 : 0;
    }
    return same;
}

class CFreezeTest : public CPanelTest {
protected:
    void StartOverThePicture(const std::string& more = "")
    {
        WriteTestIni("[Kowrel]\r\nSnap=1\r\nLoupe=1\r\n" + more +
                     "[ModelA]\r\nPointX=100\r\nPointY=100\r\n[ModelB]\r\nPointX=200\r\nPointY=100\r\n"
                     "[VertexA]\r\nPointX=300\r\nPointY=300\r\n[VertexB]\r\nPointX=400\r\nPointY=330\r\n"
                     "[VertexC]\r\nPointX=340\r\nPointY=420\r\n[Frame Section]\r\nIchiX=1020\r\nIchiY=700\r\n");
        Start();
        picture_.reset(new CPictureWindow(0, 0, Picture()));
        ASSERT_TRUE(picture_->hwnd);
        ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(700, 400) && picture_->Shows(5, 5); }));
        // The markers have stopped blinking: what the still holds does not change with them.
        ASSERT_TRUE(PumpUntilMarkersRest());
    }

    void ActivatePanel()
    {
        SetForegroundWindow(g_hPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }, 2000));
    }

    void PressF3()
    {
        PressKey(VK_F3);
    }

    // The still holds the picture pixel for pixel where it lies, with nothing of Kowrel in it.
    void ExpectStillIsThePicture()
    {
        ASSERT_EQ(1, StillCount());
        const CPixelBitmap* still = StillPicture(0);
        ASSERT_TRUE(still && still->bits);
        const RECT bounds = StillBounds(0);
        ASSERT_EQ(0, bounds.left);
        ASSERT_EQ(0, bounds.top);
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), still->width);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), still->height);
        int wrong = 0;
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                const uint32_t want = picture_->picture.pixels[static_cast<size_t>(y) * kPictureWidth + x];
                wrong += (still->bits[static_cast<size_t>(y) * still->width + x] & 0xffffff) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(0, wrong) << "pixels of the still that are not the picture's";
    }

    std::unique_ptr<CPictureWindow> picture_;
};

} // namespace

// The whole of it with real input: F3, another program's window over the picture on the live
// desktop, the markers released beside the still's corners, the panel, Copy picture, F3 again on
// a clicked marker.
TEST_F(CFreezeTest, TheStillStaysUnderKowrelWhileAnotherProgramCoversThePicture)
{
    StartOverThePicture("[I]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    ActivatePanel();
    const std::wstring live = WindowText(g_hPanel);
    EXPECT_EQ(L"Kowrel", live);
    PressF3();
    ASSERT_TRUE(PumpPanel([] { return ScreenFrozen() && StillCount() == 1; }));
    EXPECT_EQ(L"Kowrel \u2013 \u505c\u6b62\u4e2d", WindowText(g_hPanel));    // Kowrel – 停止中
    EXPECT_TRUE(FreezeChecked());
    HWND still = StillWindow(0);
    ASSERT_TRUE(still && IsWindowVisible(still));
    RECT placed;
    GetWindowRect(still, &placed);
    EXPECT_EQ(0, placed.left);
    EXPECT_EQ(0, placed.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), placed.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), placed.bottom);
    EXPECT_TRUE((GetWindowLongW(still, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    ExpectStillIsThePicture();
    EXPECT_EQ(g_hPanel, GetForegroundWindow()) << "the panel keeps the activation";

    // Another program puts its window over the picture without taking the activation. The screen
    // goes on showing the picture, Kowrel's windows in front of it and the frame along its edge.
    COtherProgram other(kCover.left, kCover.top, kCover.right - kCover.left, kCover.bottom - kCover.top, true);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
    const auto showsThePicture = [&] {
        for (const POINT& p : {POINT{700, 400}, POINT{600, 250}, POINT{900, 580}, POINT{720, 300}}) {
            if (ScreenPixel(p.x, p.y) != picture_->picture.pixels[static_cast<size_t>(p.y) * kPictureWidth + p.x]) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(PumpPanel(showsThePicture, 3000)) << "the other program's window shows over the still";
    EXPECT_TRUE(ScreenFrozen());
    const uint32_t frame = PixelFromColour(kStillFrameColour);
    EXPECT_EQ(frame, ScreenPixel(1, 600));
    EXPECT_EQ(frame, ScreenPixel(GetSystemMetrics(SM_CXSCREEN) - 2, 300));
    EXPECT_EQ(frame, ScreenPixel(640, GetSystemMetrics(SM_CYSCREEN) - 1));
    EXPECT_TRUE(MarkerOnTheScreen(g_view.vertex[0]));
    EXPECT_TRUE(MarkerOnTheScreen(g_view.model[0]));
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    EXPECT_LT(PixelsShowingTheStill(g_hPanel) * 10, (panel.right - panel.left) * (panel.bottom - panel.top))
        << "the panel is behind the still on the screen";

    // A, B and C released 1 to 5 pixels off the corners, which on the live desktop lie under the
    // other program's white window: they land on the still's corners, and the panel shows that
    // triangle.
    const POINT offsets[3] = {{-3, 2}, {4, -1}, {2, 3}};
    for (int i = 0; i < 3; ++i) {
        CTen& ten = g_view.vertex[i];
        const POINT release = {kCorners[i].x + offsets[i].x, kCorners[i].y + offsets[i].y};
        ASSERT_TRUE(DragTipTo(ten, release)) << i << ": at (" << ten.pointX << ", " << ten.pointY << ") mode "
                                             << ten.dragMode;
        EXPECT_EQ(kCorners[i].x, ten.pointX) << i;
        EXPECT_EQ(kCorners[i].y, ten.pointY) << i;
        EXPECT_GE(LastSnapMilliseconds(), 0.0);
        EXPECT_LT(LastSnapMilliseconds(), 50.0) << "a snap on the still waits for nothing";
    }
    EXPECT_TRUE(ScreenFrozen());
    EXPECT_EQ(Length(kCorners[0], kCorners[1]), Field(0));
    EXPECT_EQ(Length(kCorners[0], kCorners[2]), Field(1));
    EXPECT_EQ(Length(kCorners[1], kCorners[2]), Field(2));

    // Copy picture (Ctrl+Shift+C on the panel): the still's pixels, the triangle drawn on them,
    // and no window of Kowrel's hidden for it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    ActivatePanel();
    ASSERT_TRUE(ScreenFrozen());
    Key(VK_CONTROL, true);
    Key(VK_SHIFT, true);
    PressKey('C');
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, false);
    ASSERT_TRUE(PumpPanel([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }, 5000));
    EXPECT_EQ(0, LastStepOut().windows) << "windows stepped out of a capture of the still";
    CDecodedPicture copied;
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &copied));
    CMeasurementPicture layout = {};
    ASSERT_TRUE(TakeMeasurementPicture(g_hPanel, &layout));
    ExpectMeasurementPicture(copied, layout, *picture_, "the frozen screen");
    FreeMeasurementPicture(&layout);

    // A click on the still itself changes nothing.
    MouseButtonAt(1200, 100, MOUSEEVENTF_LEFTDOWN);
    MouseButtonAt(1200, 100, MOUSEEVENTF_LEFTUP);
    PumpPanel([] { return false; }, 200);
    EXPECT_TRUE(ScreenFrozen());

    // F3 on a clicked marker: the live desktop again, the other program's window on it.
    ClickMarker(g_view.vertex[2]);
    ASSERT_TRUE(MarkerHasTheKeys(g_view.vertex[2].hwnd));
    PressF3();
    ASSERT_TRUE(PumpPanel([] { return !ScreenFrozen(); }));
    EXPECT_EQ(0, StillCount());
    EXPECT_FALSE(IsWindow(still));
    EXPECT_FALSE(ScreenIsStill());
    EXPECT_EQ(live, WindowText(g_hPanel));
    EXPECT_FALSE(FreezeChecked());
    EXPECT_TRUE(PumpPanel([] { return ScreenPixel(700, 400) == Grey(255) && ScreenPixel(1, 600) != PixelFromColour(kStillFrameColour); }))
        << "the live desktop shows the other program's white window";
}

// The loupe of a drag over the frozen screen shows the still, also where the live desktop shows
// another program's window and where Kowrel's own windows lie.
TEST_F(CFreezeTest, TheLoupeShowsTheStill)
{
    StartOverThePicture();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_TRUE(ScreenFrozen());
    COtherProgram other(kCover.left, kCover.top, kCover.right - kCover.left, kCover.bottom - kCover.top, true);
    ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
    CTen& c = g_view.vertex[2];
    const POINT body = FreeBodyPoint(c);
    const POINT tip = {kCorners[2].x, kCorners[2].y + 30};    // inside the triangle, black in the still
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return c.dragMode == 2; }));
    MoveCursor(body.x + (tip.x - c.pointX) / 2, body.y + (tip.y - c.pointY) / 2);
    MoveCursor(body.x + tip.x - c.pointX, body.y + tip.y - c.pointY);
    ASSERT_TRUE(PumpPanel([&] { return c.pointX == tip.x && c.pointY == tip.y && IsWindowVisible(LoupeWindow()); }));
    // The loupe's swatch shows the tip pixel's colour: black, not the white cover.
    wchar_t text[64] = L"";
    ASSERT_TRUE(PumpPanel([&] {
        GetWindowTextW(LoupeWindow(), text, 64);
        return wcsstr(text, L"#000000") != nullptr;
    })) << std::wstring(text).c_str();
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return c.dragMode == 0 && !SnapPending(); }));
}

// The menu item ends it as it began it; the panel, in the topmost band for the freeze, goes back
// to its own band, and a settings file written while frozen keeps "Always on top" as it was.
TEST_F(CFreezeTest, TheMenuItemEndsItAndThePanelReturnsToItsBand)
{
    StartOverThePicture("Temae=0\r\n");
    ASSERT_FALSE(g_view.general.temae);
    EXPECT_EQ(0, GetWindowLongW(g_hPanel, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_TRUE(ScreenFrozen());
    EXPECT_NE(0, GetWindowLongW(g_hPanel, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The settings dialog and the About box opened now show in front of the still.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && IsWindowVisible(g_hSettingsDlg); }));
    RECT dialog;
    GetWindowRect(g_hSettingsDlg, &dialog);
    const int pixels = (dialog.right - dialog.left) * (dialog.bottom - dialog.top);
    EXPECT_TRUE(PumpPanel([&] { return PixelsShowingTheStill(g_hSettingsDlg) * 10 < pixels; }))
        << "the settings dialog is behind the still on the screen";
    PostMessageW(g_hSettingsDlg, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
    ASSERT_TRUE(ScreenFrozen());

    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_FALSE(ScreenFrozen());
    EXPECT_EQ(0, StillCount());
    EXPECT_EQ(0, GetWindowLongW(g_hPanel, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(FreezeChecked());
    EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));

    // Ended by the exit command while frozen: the file keeps Temae=0, the still is gone.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_TRUE(ScreenFrozen());
    EndPanel();
    EXPECT_FALSE(ScreenFrozen());
    EXPECT_EQ(0, StillCount());
    EXPECT_EQ("0", IniValue("Kowrel", "Temae"));
}

// Switching to another program ends the freeze, as does a change of the displays.
TEST_F(CFreezeTest, AnotherProgramActivatedOrADisplayChangeEndsIt)
{
    StartOverThePicture();
    ActivatePanel();
    PressF3();
    ASSERT_TRUE(PumpPanel([] { return ScreenFrozen(); }));
    // The freeze outlasts its own first moments: nothing of its start ends it. Left alone, it
    // puts nothing in order again and again.
    PumpPanel([] { return false; }, 500);
    ASSERT_TRUE(ScreenFrozen());
    const int restacks = StillRestacks();
    PumpPanel([] { return false; }, 1000);
    EXPECT_LE(StillRestacks(), restacks + 1);
    {
        COtherProgram other(kCover.left, kCover.top, 300, 200);
        ASSERT_TRUE(PumpPanel([&] { return other.Window() != nullptr; }, 15000));
        EXPECT_TRUE(PumpPanel([] { return !ScreenFrozen(); }, 3000));
        EXPECT_EQ(0, StillCount());
        EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));
    }
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ASSERT_TRUE(ScreenFrozen());
    SendMessageW(StillWindow(0), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    EXPECT_TRUE(PumpPanel([] { return !ScreenFrozen(); }));
    EXPECT_EQ(0, StillCount());
}

// The still is one 32-bit picture per monitor, given back when the freeze ends: the memory it
// takes while frozen is returned, and twenty freezes leave the process's drawing objects and memory
// where they were.
TEST_F(CFreezeTest, EachFreezeGivesItsPictureBack)
{
    StartOverThePicture();
    const auto committed = [] {
        // The committed memory (Wine leaves PrivateUsage at 0).
        PROCESS_MEMORY_COUNTERS m = {};
        m.cb = sizeof(m);
        GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof(m));
        return m.PagefileUsage;
    };
    // Twice first: what the first freezes make for good (the window class, the frame's brush; under
    // Wine some 10 MB more with the second, kept from then on however many freezes follow).
    for (int run = 0; run < 2; ++run) {
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        PumpPanel([] { return false; }, 50);
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        PumpPanel([] { return false; }, 50);
    }
    const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const SIZE_T before = committed();
    ASSERT_GT(before, 0u);
    const SIZE_T picture = static_cast<SIZE_T>(GetSystemMetrics(SM_CXSCREEN)) * GetSystemMetrics(SM_CYSCREEN) * 4;
    SIZE_T frozen = 0;
    for (int run = 0; run < 20; ++run) {
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        ASSERT_TRUE(ScreenFrozen());
        ASSERT_EQ(1, StillCount());
        BITMAP info = {};
        ASSERT_TRUE(GetObjectW(StillPicture(0)->bitmap, sizeof(info), &info));
        EXPECT_EQ(32, info.bmBitsPixel);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), info.bmWidth);
        PumpPanel([] { return false; }, 20);
        frozen = committed();
        SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
        ASSERT_FALSE(ScreenFrozen());
        PumpPanel([] { return false; }, 20);
    }
    const SIZE_T after = committed();
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects + 2);
    EXPECT_GE(frozen, after + picture) << "the still's picture was not given back at the end";
    EXPECT_LT(after, before + picture / 2) << "freezes kept memory: " << before << " then " << after;
}
