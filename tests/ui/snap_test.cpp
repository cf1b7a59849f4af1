// Snapping with the real panel, markers and mouse: a picture of a triangle in a window of the test
// program, the vertex markers dragged near its corners and released.
#include <windows.h>
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <memory>
#include <string>
#include "outline/outline_window.h"
#include "core/view.h"
#include "screen/capture_exclusion.h"
#include "screen/snap_capture.h"
#include "marker/snap_release.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/picture_window.h"
#include "support/snap_pictures.h"
#include "loupe/loupe.h"

namespace {

// The picture's place on the screen and the triangle's corners in it.
const int kPictureX = 400;
const int kPictureY = 300;
const CPicturePoint kCorners[3] = {{40, 40}, {330, 90}, {120, 320}};

POINT OnScreen(const CPicturePoint& p)
{
    POINT s = {kPictureX + static_cast<int>(p.x), kPictureY + static_cast<int>(p.y)};
    return s;
}

std::wstring Length(const CPicturePoint& a, const CPicturePoint& b)
{
    wchar_t text[32];
    swprintf_s(text, 32, L"%.2f", hypot(a.x - b.x, a.y - b.y));
    return text;
}

bool SnapChecked()
{
    return (GetMenuState(GetMenu(g_hPanel), IDM_SNAP, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Holds Space down while it lives.
class CSpaceHeld {
public:
    CSpaceHeld() { Key(VK_SPACE, true); }
    virtual ~CSpaceHeld() { Key(VK_SPACE, false); }
};

// Every case runs with the triangle's outline off and on: its sides start at the released tip.
class CSnapTest : public CPanelTest, public ::testing::WithParamInterface<bool> {
protected:
    void StartWithOutlineAsGiven(const std::string& more = "")
    {
        WriteTestIni(std::string("[Kowrel]\r\nOutline=") + (GetParam() ? "1" : "0") + "\r\n" + more);
        Start();
        ASSERT_EQ(GetParam(), g_view.outline);
    }

    void ShowTriangle(bool filled)
    {
        CSnapImage image = FlatPicture(420, 360, Grey(255));
        if (filled) {
            FillConvex(image, {kCorners[0], kCorners[1], kCorners[2]}, Grey(0), false);
        } else {
            for (int i = 0; i < 3; ++i) {
                DrawLine(image, kCorners[i], kCorners[(i + 1) % 3], Grey(0), false);
            }
        }
        picture_.reset(new CPictureWindow(kPictureX, kPictureY, image));
        ASSERT_TRUE(picture_->hwnd);
        ASSERT_TRUE(PumpPanel([&] {
            return picture_->Shows(static_cast<int>(kCorners[0].x), static_cast<int>(kCorners[0].y)) &&
                   picture_->Shows(5, 5);
        }));
    }

    // Drags the marker with the real mouse so that its tip is at `tip`, then releases the button
    // (with Space held when asked).
    void DragAndRelease(CTen& ten, POINT tip, bool space = false)
    {
        const POINT body = FreeBodyPoint(ten);
        const int dx = tip.x - ten.pointX;
        const int dy = tip.y - ten.pointY;
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        MoveCursor(body.x + dx / 2, body.y + dy / 2);
        MoveCursor(body.x + dx, body.y + dy);
        ASSERT_TRUE(PumpPanel([&] { return ten.pointX == tip.x && ten.pointY == tip.y; }));
        std::unique_ptr<CSpaceHeld> held;
        if (space) {
            held.reset(new CSpaceHeld());
            ASSERT_TRUE(PumpPanel([] { return GetAsyncKeyState(VK_SPACE) < 0; }));
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        // A snap follows the release after a moment.
        ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
    }

    std::unique_ptr<CPictureWindow> picture_;
};

} // namespace

TEST_P(CSnapTest, EachVertexReleasedNearACornerLandsOnItAndThePanelShowsTheTrueSides)
{
    StartWithOutlineAsGiven();
    EXPECT_FALSE(g_view.snap);
    EXPECT_FALSE(SnapChecked());
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    EXPECT_TRUE(g_view.snap);
    EXPECT_TRUE(SnapChecked());
    ShowTriangle(true);

    // Released 1 to 5 pixels off, on the side away from the marker's own body.
    const int offsets[3][2] = {{3, 2}, {5, 0}, {1, 4}};
    for (int i = 0; i < 3; ++i) {
        CTen& ten = g_view.vertex[i];
        const POINT corner = OnScreen(kCorners[i]);
        const POINT release = {corner.x + offsets[i][0], corner.y + offsets[i][1]};
        DragAndRelease(ten, release);
        EXPECT_EQ(corner.x, ten.pointX) << i;
        EXPECT_EQ(corner.y, ten.pointY) << i;
        RECT r;
        GetWindowRect(ten.hwnd, &r);
        EXPECT_EQ(corner.x - ten.tipX, r.left) << i;
        EXPECT_EQ(corner.y - ten.tipY, r.top) << i;
    }
    // AB, AC, BC of the drawn triangle (one pixel is one unit with the default reference).
    ASSERT_TRUE(PumpPanel([] { return Field(0) == Length(kCorners[0], kCorners[1]); })) << Field(0);
    EXPECT_EQ(Length(kCorners[0], kCorners[2]), Field(1));
    EXPECT_EQ(Length(kCorners[1], kCorners[2]), Field(2));

    // The arrow keys still nudge from the snapped tip.
    CTen& c = g_view.vertex[2];
    ASSERT_TRUE(PumpPanel([&] { return MarkerHasTheKeys(c.hwnd); }));
    PressKey(VK_RIGHT);
    ASSERT_TRUE(PumpPanel([&] { return c.pointX == OnScreen(kCorners[2]).x + 1; }));
    EXPECT_EQ(OnScreen(kCorners[2]).y, c.pointY);

    // The setting is kept.
    EndPanel();
    EXPECT_EQ("1", IniValue("Kowrel", "Snap"));
}

TEST_P(CSnapTest, OnLinesOnePixelWideTheTipLandsOnTheLinesCorner)
{
    StartWithOutlineAsGiven();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ShowTriangle(false);
    CTen& b = g_view.vertex[1];
    const POINT corner = OnScreen(kCorners[1]);
    DragAndRelease(b, {corner.x + 4, corner.y + 3});
    EXPECT_EQ(corner.x, b.pointX);
    EXPECT_EQ(corner.y, b.pointY);
}

TEST_P(CSnapTest, WithSnappingOffOrSpaceHeldTheTipStaysWhereItWasReleased)
{
    StartWithOutlineAsGiven();
    ShowTriangle(true);
    CTen& a = g_view.vertex[0];
    const POINT corner = OnScreen(kCorners[0]);
    DragAndRelease(a, {corner.x + 3, corner.y + 2});
    EXPECT_EQ(corner.x + 3, a.pointX);
    EXPECT_EQ(corner.y + 2, a.pointY);

    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ASSERT_TRUE(g_view.snap);
    DragAndRelease(a, {corner.x + 2, corner.y + 4}, true);
    EXPECT_EQ(corner.x + 2, a.pointX);
    EXPECT_EQ(corner.y + 4, a.pointY);

    // Space released again: the next release snaps.
    DragAndRelease(a, {corner.x + 4, corner.y + 1});
    EXPECT_EQ(corner.x, a.pointX);
    EXPECT_EQ(corner.y, a.pointY);

    // Switched off again through the menu command: no snapping, no check mark.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    EXPECT_FALSE(SnapChecked());
    DragAndRelease(a, {corner.x + 1, corner.y + 3});
    EXPECT_EQ(corner.x + 1, a.pointX);
    EXPECT_EQ(corner.y + 3, a.pointY);
}

TEST_P(CSnapTest, AMarkerReleasedBesideAnotherMarkerDoesNotSnapToIt)
{
    StartWithOutlineAsGiven();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    // An empty white picture under both markers.
    picture_.reset(new CPictureWindow(kPictureX, kPictureY, FlatPicture(300, 300, Grey(255))));
    ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(150, 150); }));
    CTen& b = g_view.vertex[1];
    CTen& a = g_view.vertex[0];
    DragAndRelease(b, {kPictureX + 150, kPictureY + 150});
    ASSERT_EQ(kPictureX + 150, b.pointX);
    // Released with B's tip and the edge of its body within reach, on each side of it.
    const int offsets[][2] = {{-4, -3}, {-3, 2}, {4, -4}, {-5, 5}};
    for (const auto& o : offsets) {
        const POINT release = {b.pointX + o[0], b.pointY + o[1]};
        DragAndRelease(a, release);
        EXPECT_EQ(release.x, a.pointX) << o[0] << ", " << o[1];
        EXPECT_EQ(release.y, a.pointY) << o[0] << ", " << o[1];
    }
    EXPECT_EQ(kPictureX + 150, b.pointX);
    EXPECT_EQ(kPictureY + 150, b.pointY);
}

TEST_P(CSnapTest, StartsWithTheSavedSetting)
{
    StartWithOutlineAsGiven("Snap=1\r\n");
    EXPECT_TRUE(g_view.snap);
    EXPECT_TRUE(SnapChecked());
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    EXPECT_FALSE(SnapChecked());
    EndPanel();
    EXPECT_EQ("0", IniValue("Kowrel", "Snap"));
}

TEST_P(CSnapTest, TheCapturedPictureLeavesOutKowrelsWindowsAndTheOffScreen)
{
    StartWithOutlineAsGiven();
    // A picture of stripes under VertexA.
    CSnapImage stripes = FlatPicture(200, 200, 0);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            stripes.pixels[static_cast<size_t>(y * 200 + x)] = ((x / 3 + y / 5) % 2) ? Rgb(250, 250, 40) : Rgb(10, 60, 200);
        }
    }
    picture_.reset(new CPictureWindow(kPictureX, kPictureY, stripes));
    ASSERT_TRUE(PumpPanel([&] { return picture_->Shows(100, 100); }));
    CTen& a = g_view.vertex[0];
    DragAndRelease(a, {kPictureX + 100, kPictureY + 100});
    ASSERT_TRUE(FinishBlinking());

    CSnapImage image;
    POINT origin;
    ASSERT_TRUE(CaptureSnapImage(a.pointX - 4, a.pointY - 3, image, origin));
    EXPECT_EQ(a.pointX - 4 - kSnapHalfSide, origin.x);
    EXPECT_EQ(a.pointY - 3 - kSnapHalfSide, origin.y);
    RECT box;
    GetWindowRect(a.hwnd, &box);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(a.hwnd, region));
    OffsetRgn(region, box.left, box.top);
    int ignored = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int sx = origin.x + x, sy = origin.y + y;
            const size_t i = static_cast<size_t>(y * image.width + x);
            const bool marker = PtInRegion(region, sx, sy) != FALSE;
            // The outline's pixels are Kowrel's drawing, whichever way the system captures.
            const bool outline = OutlineCovers(sx, sy);
            if (CanExcludeFromCapture()) {
                EXPECT_EQ(outline, image.ignore[i] != 0) << sx << ", " << sy;
            } else {
                EXPECT_EQ(marker || outline, image.ignore[i] != 0) << sx << ", " << sy;
            }
            ignored += image.ignore[i] ? 1 : 0;
            if (!image.ignore[i]) {
                EXPECT_EQ(stripes.pixels[static_cast<size_t>((sy - kPictureY) * 200 + sx - kPictureX)], image.pixels[i])
                    << sx << ", " << sy;
            }
        }
    }
    DeleteObject(region);
    if (!CanExcludeFromCapture()) {
        EXPECT_GT(ignored, 50);
    }
    EXPECT_TRUE(IsOwnWindow(a.hwnd));
    EXPECT_TRUE(IsOwnWindow(g_hPanel));
    EXPECT_FALSE(IsOwnWindow(picture_->hwnd));

    // At the screen's corner, what lies beyond it is left out.
    ASSERT_TRUE(CaptureSnapImage(3, 2, image, origin));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (origin.x + x < 0 || origin.y + y < 0) {
                EXPECT_TRUE(image.ignore[static_cast<size_t>(y * image.width + x)]) << x << ", " << y;
            }
        }
    }
}

namespace {

// Whether the screen shows the marker: most of its shape's pixels in its colour.
bool ShownOnTheScreen(const CTen& ten)
{
    RECT box;
    GetWindowRect(ten.hwnd, &box);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, region);
    HDC screen = GetDC(nullptr);
    int inside = 0;
    int coloured = 0;
    for (int y = 0; y < box.bottom - box.top; ++y) {
        for (int x = 0; x < box.right - box.left; ++x) {
            if (PtInRegion(region, x, y)) {
                ++inside;
                coloured += GetPixel(screen, box.left + x, box.top + y) == ten.haikei ? 1 : 0;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(region);
    return inside > 0 && coloured * 2 > inside;
}

// A release offset of 1 to 5 pixels from which the corner lies under the marker's own body.
POINT OffsetOverBody(const CTen& ten)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, region);
    POINT found = {0, 0};
    for (int d = 2; d <= 5 && found.x == 0 && found.y == 0; ++d) {
        const int tries[][2] = {{d, d}, {d, 0}, {0, d}, {d, -d}, {-d, d}, {-d, -d}, {-d, 0}, {0, -d}};
        for (const auto& t : tries) {
            // The corner at tip + t lies under the body when the tip is released at corner - t.
            if (PtInRegion(region, ten.tipX + t[0], ten.tipY + t[1])) {
                found.x = t[0];
                found.y = t[1];
                break;
            }
        }
    }
    DeleteObject(region);
    return found;
}

} // namespace

TEST_P(CSnapTest, AMarkerReleasedWithTheCornerUnderItsBodyStepsAsideAndLandsOnIt)
{
    StartWithOutlineAsGiven();
    ASSERT_TRUE(g_view.loupe);
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ShowTriangle(true);
    for (int i = 0; i < 3; ++i) {
        CTen& ten = g_view.vertex[i];
        const POINT under = OffsetOverBody(ten);
        ASSERT_TRUE(under.x != 0 || under.y != 0) << i;
        const POINT corner = OnScreen(kCorners[i]);
        const POINT release = {corner.x - under.x, corner.y - under.y};

        // The picture window came after Kowrel's: the markers are in front of it all the same.
        ASSERT_TRUE(PumpPanel([&] { return ShownOnTheScreen(ten); })) << i;
        const POINT body = FreeBodyPoint(ten);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        MoveCursor(body.x + (release.x - ten.pointX), body.y + (release.y - ten.pointY));
        ASSERT_TRUE(PumpPanel([&] { return ten.pointX == release.x && ten.pointY == release.y; }));
        ASSERT_TRUE(PumpPanel([] { return LoupeWindow() && IsWindowVisible(LoupeWindow()); }));
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0; }));
        // While the snap waits for the screen, the marker's pixels near the tip are off it and
        // the loupe is gone.
        if (SnapPending()) {
            EXPECT_FALSE(ShapeNear(ten, kSnapHalfSide)) << i;
            EXPECT_FALSE(IsWindowVisible(LoupeWindow())) << i;
            EXPECT_TRUE(IsWindowVisible(ten.hwnd)) << i;
        }
        ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
        EXPECT_EQ(corner.x, ten.pointX) << i;
        EXPECT_EQ(corner.y, ten.pointY) << i;
        // Back on its snapped place, on the screen.
        EXPECT_TRUE(ShapeNear(ten, 2)) << i;
        EXPECT_EQ(corner.x, WindowTip(ten).x) << i;
        EXPECT_EQ(corner.y, WindowTip(ten).y) << i;
        EXPECT_TRUE(PumpPanel([&] { return ShownOnTheScreen(ten); })) << i;
        const double ms = LastSnapMilliseconds();
        EXPECT_GT(ms, 0.0);
        EXPECT_LT(ms, 1000.0);
        printf("release to snapped place: %.1f ms\n", ms);
    }
}

// The marker is much smaller than the square the snap reads: it must still leave the screen
// (an empty shape), not stay and be left out of the picture, and come back whole.
TEST_P(CSnapTest, AMarkerWhollyInsideTheCaptureSquareShowsNothingWhileTheSnapWaits)
{
    StartWithOutlineAsGiven();
    CTen& ten = g_view.vertex[0];
    RECT box;
    ASSERT_TRUE(GetWindowRect(ten.hwnd, &box));
    RECT square = SnapSquareAround(ten.pointX, ten.pointY);
    RECT both;
    UnionRect(&both, &box, &square);
    const bool inside = EqualRect(&both, &square) != FALSE;
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(COMPLEXREGION, GetWindowRgn(ten.hwnd, before));

    ScheduleSnap(ten);
    ASSERT_TRUE(SnapPending());
    HRGN away = CreateRectRgn(0, 0, 0, 0);
    EXPECT_FALSE(ShapeNear(ten, kSnapHalfSide));
    if (inside) {
        EXPECT_EQ(NULLREGION, GetWindowRgn(ten.hwnd, away));
    }
    EXPECT_TRUE(IsWindowVisible(ten.hwnd));
    POINT label = {box.left + ten.labelX, box.top + ten.labelY};
    EXPECT_TRUE(PressReachesAwayMarker(ten, label));

    CancelSnap(ten.hwnd);
    EXPECT_FALSE(SnapPending());
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, GetWindowRgn(ten.hwnd, back));
    EXPECT_TRUE(EqualRgn(before, back));
    DeleteObject(before);
    DeleteObject(away);
    DeleteObject(back);
}

TEST_P(CSnapTest, AnArrowKeyOrATurnRightAfterASnappingReleaseWins)
{
    StartWithOutlineAsGiven();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ShowTriangle(true);
    CTen& a = g_view.vertex[0];
    const POINT corner = OnScreen(kCorners[0]);
    const POINT release = {corner.x + 3, corner.y + 2};
    const POINT body = FreeBodyPoint(a);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + release.x - a.pointX, body.y + release.y - a.pointY);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == release.x && a.pointY == release.y; }));
    // The release and the key in one batch: the key comes before any look at the screen.
    INPUT batch[3] = {};
    batch[0].type = INPUT_MOUSE;
    batch[0].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    for (int k = 1; k < 3; ++k) {
        batch[k].type = INPUT_KEYBOARD;
        batch[k].ki.wVk = VK_RIGHT;
        batch[k].ki.dwFlags = KEYEVENTF_EXTENDEDKEY | (k == 2 ? KEYEVENTF_KEYUP : 0);
    }
    ASSERT_EQ(3u, SendInput(3, batch, sizeof(INPUT)));
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == release.x + 1; }));
    PumpPanel([] { return false; }, kSnapWaitLimit + 100);
    EXPECT_EQ(release.x + 1, a.pointX);
    EXPECT_EQ(release.y, a.pointY);
    EXPECT_FALSE(SnapPending());
    EXPECT_EQ(release.x + 1, WindowTip(a).x);

    // Released again near the corner, then the middle button turns it at once: no snap either.
    const POINT second = {corner.x + 2, corner.y + 3};
    const POINT grab = FreeBodyPoint(a);
    MoveCursor(grab.x, grab.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(grab.x + second.x - a.pointX, grab.y + second.y - a.pointY);
    ASSERT_TRUE(PumpPanel([&] { return a.pointX == second.x && a.pointY == second.y; }));
    INPUT turn[3] = {};
    for (INPUT& in : turn) {
        in.type = INPUT_MOUSE;
    }
    turn[0].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    turn[1].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    turn[2].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    ASSERT_EQ(3u, SendInput(3, turn, sizeof(INPUT)));
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_MBUTTON) >= 0 && !SnapPending(); }));
    PumpPanel([] { return false; }, kSnapWaitLimit + 100);
    EXPECT_EQ(second.x, a.pointX);
    EXPECT_EQ(second.y, a.pointY);
    EXPECT_EQ(second.x, WindowTip(a).x);
    EXPECT_EQ(second.y, WindowTip(a).y);
}

INSTANTIATE_TEST_SUITE_P(Outline, CSnapTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });
