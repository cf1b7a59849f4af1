// Kowrel's windows are left out of screen captures only while a moment needs it: while the loupe is
// up and while a snap reads the screen. A recorder stands in for the system's
// SetWindowDisplayAffinity (which Wine refuses), so the program behaves as on Windows 10 version
// 2004 and later: then nothing steps aside, the loupe shows no grey patches and a snap keeps no
// mouse capture; a window the system refuses steps aside alone, and is not in the picture.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "outline/outline_window.h"
#include "picture/picture_capture.h"
#include "core/loupe_geometry.h"
#include "loupe/loupe.h"
#include "core/snap_detect.h"
#include "marker/snap_release.h"
#include "screen/capture_exclusion.h"
#include "screen/own_windows.h"
#include "support/affinity_recorder.h"
#include "support/panel_fixture.h"

namespace {

// Every window of Kowrel's, shown or not: the panel, the markers, the loupe, the outline.
std::vector<HWND> KowrelWindows()
{
    std::vector<HWND> all = OwnWindows();
    if (OutlineWindow()) {
        all.push_back(OutlineWindow());
    }
    return all;
}

bool LoupeShown()
{
    return LoupeWindow() && IsWindowVisible(LoupeWindow());
}

// Blocks of the loupe's square that show the plain grey of a place the loupe left out.
int GreyBlocks()
{
    const int zoom = g_view.loupeZoom;
    const CLoupeGrid g = LoupeGridFor(zoom);
    int grey = 0;
    for (int dy = -g.before + 1; dy < g.after; ++dy) {
        for (int dx = -g.before + 1; dx < g.after; ++dx) {
            COLORREF c = CLR_INVALID;
            LoupePixel(kLoupeBorder + g.tipCell + dx * zoom + zoom / 2, kLoupeBorder + g.tipCell + dy * zoom + zoom / 2, &c);
            grey += c == RGB(128, 128, 128) ? 1 : 0;
        }
    }
    return grey;
}

const char kTriangle[] =
    "[Kowrel]\r\nOutline=1\r\nCircles=1\r\n"
    "[VertexA]\r\nPointX=400\r\nPointY=400\r\nMuki=1\r\n"
    "[VertexB]\r\nPointX=700\r\nPointY=430\r\n[VertexC]\r\nPointX=450\r\nPointY=700\r\n";

class CCaptureExclusionTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        // A plain white picture beneath: the loupe's grey stands out in it.
        beneath_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | SS_WHITERECT, 200, 200, 700, 700, nullptr, nullptr,
                                   nullptr, nullptr);
        ShowWindow(beneath_, SW_SHOWNOACTIVATE);
        UpdateWindow(beneath_);
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        DestroyWindow(beneath_);
    }

    // Whether every window has the affinity, as recorded by Kowrel and as the system was told.
    testing::AssertionResult AllAre(DWORD affinity)
    {
        for (HWND w : KowrelWindows()) {
            const DWORD told = recorder_.Told(w);
            if (RecordedAffinity(w) != affinity || told != affinity) {
                wchar_t cls[64] = L"";
                GetClassNameW(w, cls, 64);
                char name[64];
                WideCharToMultiByte(CP_UTF8, 0, cls, -1, name, sizeof(name), nullptr, nullptr);
                return testing::AssertionFailure() << name << " recorded " << RecordedAffinity(w) << ", told " << told;
            }
        }
        return testing::AssertionSuccess();
    }

    // Presses on the marker's body and moves it by (dx, dy); the button stays down.
    void PressAndMove(CTen& ten, int dx, int dy)
    {
        const POINT body = MarkerBody(ten.hwnd);
        const POINT start = {ten.pointX, ten.pointY};
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 2; }));
        MoveCursor(body.x + dx, body.y + dy);
        ASSERT_TRUE(PumpPanel([&] { return ten.pointX == start.x + dx && ten.pointY == start.y + dy; }));
    }

    // A drag of A with the loupe, its zoom turned from 13x to 2x (the square grows over where the
    // loupe was), and a snapping release; checked at each step against what steps aside: the
    // outline, the loupe (grey where it was) and the marker (its pixels near the tip away, the
    // mouse kept).
    void DragZoomAndSnap(bool outlineAside, bool loupeAside, bool markerAside)
    {
        CTen& a = g_view.vertex[0];
        PressAndMove(a, 20, 12);
        ASSERT_TRUE(PumpPanel([] { return LoupeShown(); }));
        EXPECT_EQ(!outlineAside, OutlineCovers(a.pointX, a.pointY)) << "the sides start at the dragged tip";
        Wheel(5);
        ASSERT_TRUE(PumpPanel([] { return g_view.loupeZoom == 13; }));
        Wheel(-11);
        ASSERT_TRUE(PumpPanel([] { return g_view.loupeZoom == 2; }));
        if (loupeAside) {
            EXPECT_GT(GreyBlocks(), 0) << "where the loupe was";
        } else {
            EXPECT_EQ(0, GreyBlocks());
        }
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));
        ASSERT_TRUE(SnapPending());
        EXPECT_EQ(!outlineAside, OutlineCovers(a.pointX, a.pointY));
        EXPECT_EQ(!markerAside, ShapeNear(a, kSnapHalfSide));
        EXPECT_EQ(markerAside, GetCapture() == a.hwnd) << "the mouse kept only while the marker is away";
        ASSERT_TRUE(PumpPanel([] { return !SnapPending(); }));
        EXPECT_EQ(nullptr, GetCapture());
        EXPECT_TRUE(ShapeNear(a, 2));
        ASSERT_TRUE(PumpPanel([] { return !LoupeShown(); }, 4000));
        EXPECT_TRUE(PumpPanel([&] { return OutlineCovers(a.pointX, a.pointY); }));
        EXPECT_TRUE(AllAre(kAffinityNone));
    }

    CAffinityRecorder recorder_;
    HWND beneath_ = nullptr;
};

} // namespace

TEST_F(CCaptureExclusionTest, OnlyWhileTheLoupeIsUpAndASnapReadsTheScreenIsKowrelLeftOutOfCaptures)
{
    WriteTestIni(kTriangle);
    Start();
    ASSERT_TRUE(CanExcludeFromCapture());
    ASSERT_TRUE(g_view.loupe);
    ASSERT_TRUE(OutlineWindow());
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after start-up";
    EXPECT_FALSE(CaptureExclusionActive());

    // A drag with the loupe: every window, the loupe made during it included, is left out.
    CTen& a = g_view.vertex[0];
    PressAndMove(a, 30, 20);
    ASSERT_TRUE(PumpPanel([] { return LoupeShown(); }));
    EXPECT_TRUE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "during a drag with the loupe";
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after the drag";
    EXPECT_GT(recorder_.Calls(), 0);

    // An arrow key on the clicked marker: left out while the loupe it brings up is shown.
    ASSERT_TRUE(MarkerHasTheKeys(a.hwnd));
    PressKey(VK_UP);
    ASSERT_TRUE(PumpPanel([] { return LoupeShown(); }));
    EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "while the loupe is up after a key";
    ASSERT_TRUE(PumpPanel([] { return !LoupeShown(); }, 4000));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after the loupe went";

    // A snapping release: left out until the snap is done and the loupe at the tip has gone.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ASSERT_TRUE(g_view.snap);
    PressAndMove(a, -12, 9);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));
    if (SnapPending()) {
        EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "while a snap reads the screen";
    }
    ASSERT_TRUE(PumpPanel([] { return !SnapPending() && !LoupeShown(); }, 4000));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "after the snap";

    // The loupe switched off: a drag leaves Kowrel in captures.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
    ASSERT_FALSE(g_view.loupe);
    PressAndMove(a, 15, -10);
    EXPECT_FALSE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kAffinityNone)) << "during a drag without the loupe";
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0 && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    EXPECT_TRUE(AllAre(kAffinityNone)) << "at the end";
}

TEST_F(CCaptureExclusionTest, MomentsNestAndAWindowMadeDuringOneFollowsIt)
{
    WriteTestIni("[Kowrel]\r\nOutline=0\r\n");
    Start();
    BeginCaptureExclusion();
    BeginCaptureExclusion();
    EXPECT_TRUE(AllAre(kExcludeFromCapture));
    // The outline's window is made now, during the moment.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_OUTLINE, 0);
    ASSERT_TRUE(PumpPanel([] { return OutlineWindow() != nullptr; }));
    EXPECT_EQ(static_cast<DWORD>(kExcludeFromCapture), RecordedAffinity(OutlineWindow()));
    EndCaptureExclusion();
    EXPECT_TRUE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kExcludeFromCapture)) << "one moment still open";
    EndCaptureExclusion();
    EXPECT_FALSE(CaptureExclusionActive());
    EXPECT_TRUE(AllAre(kAffinityNone));
    // One End too many changes nothing.
    EndCaptureExclusion();
    BeginCaptureExclusion();
    EXPECT_TRUE(AllAre(kExcludeFromCapture));
    EndCaptureExclusion();
    EXPECT_TRUE(AllAre(kAffinityNone));
}

// Where every window is left out, a drag and a snap set nothing aside: the triangle keeps its
// pixels at the tip, the loupe shows no grey patches, the release keeps no mouse capture.
TEST_F(CCaptureExclusionTest, WhereTheSystemLeavesEveryWindowOutADragAndASnapSetNothingAside)
{
    WriteTestIni(kTriangle);
    Start();
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
    ASSERT_TRUE(g_view.snap);
    DragZoomAndSnap(false, false, false);
}

// A window the system refuses to leave out steps aside as where no window can be left out, and
// that window alone: the outline leaves the tip's square, the loupe blanks where it was, the
// marker takes its pixels off the screen and keeps the mouse while away.
TEST_F(CCaptureExclusionTest, AWindowTheSystemRefusesStepsAsideAlone)
{
    const struct {
        const char* name;
        std::function<bool(HWND)> refused;
        bool outline;
        bool loupe;
        bool marker;
    } cases[] = {
        {"outline", [](HWND w) { return w == OutlineWindow(); }, true, false, false},
        {"loupe", [](HWND w) { return HasClass(w, L"KowrelLoupe"); }, false, true, false},
        {"marker A", [](HWND w) { return w == g_view.vertex[0].hwnd; }, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetView();
        WriteTestIni(kTriangle);
        recorder_.Refuse(c.refused);
        Start();
        SendMessageW(g_hPanel, WM_COMMAND, IDM_SNAP, 0);
        DragZoomAndSnap(c.outline, c.loupe, c.marker);
        EndPanel();
        ASSERT_FALSE(HasFailure());
    }
}

// The picture: a window the system refuses is hidden for the capture and is not in the picture;
// the others are left out by the system and stay shown.
TEST_F(CCaptureExclusionTest, AWindowTheSystemRefusesIsHiddenForThePictureAndNotInIt)
{
    WriteTestIni(kTriangle);
    recorder_.Refuse([](HWND w) { return w == g_view.vertex[0].hwnd; });
    Start();
    CTen& a = g_view.vertex[0];
    CTen& b = g_view.vertex[1];
    PumpPanelPending();
    const RECT area = {300, 300, 800, 800};
    CPixelBitmap picture = {};
    ASSERT_TRUE(CaptureBeneathKowrelStayingOut(area, std::vector<HWND>(), &picture));
    EXPECT_FALSE(IsWindowVisible(a.hwnd)) << "the refused marker steps out";
    EXPECT_TRUE(IsWindowVisible(b.hwnd));
    EXPECT_TRUE(IsWindowVisible(g_hPanel));
    EXPECT_EQ(static_cast<DWORD>(kExcludeFromCapture), RecordedAffinity(b.hwnd));
    EXPECT_EQ(static_cast<DWORD>(kAffinityNone), RecordedAffinity(a.hwnd));
    // Where A's shape is, the picture shows the white beneath it (but for the outline's lines, which
    // the system leaves out and Wine does not).
    RECT box;
    GetWindowRect(a.hwnd, &box);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(a.hwnd, shape);
    int inside = 0;
    int white = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (x >= area.left && y >= area.top && PtInRegion(shape, x - box.left, y - box.top) && !OutlineCovers(x, y)) {
                ++inside;
                white += (picture.bits[(y - area.top) * picture.width + (x - area.left)] & 0xFFFFFF) == 0xFFFFFF;
            }
        }
    }
    DeleteObject(shape);
    FreePixelBitmap(&picture);
    ASSERT_GT(inside, 50);
    EXPECT_EQ(inside, white);
    StepBackIn();
    EXPECT_TRUE(IsWindowVisible(a.hwnd));
    EXPECT_TRUE(AllAre(kAffinityNone));
}
