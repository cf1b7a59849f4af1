// Marker windows driven with the real mouse and keyboard.
#include <gtest/gtest.h>
#include <vector>
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "marker/marker_keyboard.h"
#include "marker/marker_window.h"
#include "res/resource.h"
#include "support/marker_fixture.h"
#include "support/win_test.h"

namespace {

// Presses buttons and keys with SendInput and releases whatever is still down when it goes.
class CInput {
public:
    CInput() {}
    virtual ~CInput() { ReleaseAll(); }

    void Press(WORD key) { Key(key, false); held.push_back(key); }
    void Release(WORD key)
    {
        Key(key, true);
        for (size_t i = held.size(); i-- > 0;) {
            if (held[i] == key) {
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    void Tap(WORD key) { Press(key); Release(key); }
    void ReleaseAll()
    {
        while (!held.empty()) {
            Release(held.back());
        }
    }

    // Mouse buttons are held as pseudo keys VK_LBUTTON and VK_MBUTTON.
    static void MoveTo(POINT p) { SetCursorPos(p.x, p.y); }

private:
    static void Key(WORD key, bool up)
    {
        INPUT in = {};
        if (key == VK_LBUTTON || key == VK_MBUTTON) {
            in.type = INPUT_MOUSE;
            if (key == VK_LBUTTON) {
                in.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
            } else {
                in.mi.dwFlags = up ? MOUSEEVENTF_MIDDLEUP : MOUSEEVENTF_MIDDLEDOWN;
            }
        } else {
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = key;
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        }
        SendInput(1, &in, sizeof(in));
    }

    std::vector<WORD> held;
};

POINT Offset(POINT p, int dx, int dy)
{
    POINT q = {p.x + dx, p.y + dy};
    return q;
}

// Alignment reads only the other markers' records: they need no window.
void SetPoint(int index, int x, int y)
{
    TenAt(index)->pointX = x;
    TenAt(index)->pointY = y;
}

bool At(const CTen& ten, int x, int y)
{
    return ten.pointX == x && ten.pointY == y;
}

// Pumps until hwnd has handled a mouse move with the cursor at p: the sign that a move that is
// meant to change nothing has been seen.
bool PumpUntilMouseMoveAt(HWND hwnd, POINT p, DWORD timeoutMs = 3000)
{
    bool seen = false;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool match = msg.hwnd == hwnd && msg.message == WM_MOUSEMOVE && msg.pt.x == p.x &&
                               msg.pt.y == p.y;
            RouteMarkerKeys(msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            seen = seen || match;
        }
        if (seen || GetTickCount() - start > timeoutMs) {
            return seen;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Clicks the marker's body, which gives it the keyboard through its owner.
void Click(CInput& input, const CTen& ten)
{
    CInput::MoveTo(LabelOnScreen(ten));
    input.Press(VK_LBUTTON);
    PumpUntil([&] { return GetCapture() == ten.hwnd; });
    input.Release(VK_LBUTTON);
    PumpUntil([&] { return GetCapture() == nullptr && MarkerHasTheKeys(ten.hwnd); });
}

class MarkerInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        POINT away = {1200, 900};
        CInput::MoveTo(away);
        PumpPending();
    }
    void TearDown() override
    {
        DestroyMarkers();
        PumpPending();
    }
    CTestOwner owner;
};

TEST_F(MarkerInputTest, DragMovesAVertexAndTellsThePanel)
{
    CTen& ten = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    const POINT grab = LabelOnScreen(ten);
    CInput input;
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2; }));
    owner.Clear();
    CInput::MoveTo(Offset(grab, 40, 3));
    ASSERT_TRUE(PumpUntil([&] { return At(ten, 340, 303); })) << ten.pointX << "," << ten.pointY;
    EXPECT_EQ(340, WindowTip(ten).x);
    EXPECT_EQ(303, WindowTip(ten).y);
    EXPECT_TRUE(PumpUntil([&] { return owner.updates > 0; }));
    input.Release(VK_LBUTTON);
    EXPECT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && GetCapture() == nullptr; }));
}

// A press that follows a click within the double-click time is a press like any other: it
// starts a drag, not a double click that the marker would ignore.
TEST_F(MarkerInputTest, APressRightAfterAClickStartsADrag)
{
    CTen& ten = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    const POINT grab = LabelOnScreen(ten);
    CInput input;
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    input.Release(VK_LBUTTON);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2 && GetCapture() == ten.hwnd; }))
        << ten.dragMode;
    CInput::MoveTo(Offset(grab, 25, 0));
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 325, 300); })) << ten.pointX << "," << ten.pointY;
    input.Release(VK_LBUTTON);
    EXPECT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && GetCapture() == nullptr; }));
}

// Wine forgets an Alt pressed with SendInput once the dragged window has moved (the X server never
// saw the key; its release then comes as WM_KEYUP). So each Alt press here is followed by one
// move at most, and the release is sent as the message a real key gives.
TEST_F(MarkerInputTest, AltKeepsTheDragHorizontalOrVertical)
{
    CTen& ten = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    const POINT grab = LabelOnScreen(ten);
    CInput input;
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2; }));
    // Alt held while the mouse moves 40 right and 3 down: exactly 40 right.
    input.Press(VK_MENU);
    CInput::MoveTo(Offset(grab, 40, 3));
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 340, 300); })) << ten.pointX << "," << ten.pointY;
    EXPECT_EQ(340, WindowTip(ten).x);
    EXPECT_EQ(300, WindowTip(ten).y);
    input.Release(VK_MENU);
    CInput::MoveTo(Offset(grab, 4, 45));
    ASSERT_TRUE(PumpUntil([&] { return At(ten, 304, 345); })) << ten.pointX << "," << ten.pointY;
    // Pressing Alt applies at once, without a mouse move: mostly down, so vertical.
    input.Press(VK_MENU);
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 300, 345); })) << ten.pointX << "," << ten.pointY;
    EXPECT_EQ(300, WindowTip(ten).x);
    SendMessageW(ten.hwnd, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0380001u));
    EXPECT_TRUE(At(ten, 304, 345)) << ten.pointX << "," << ten.pointY;
    input.Release(VK_MENU);
    // The tip stays on the screen when the cursor goes past its edge.
    CInput::MoveTo(Offset(grab, -grab.x, 3));
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 0, 303); })) << ten.pointX << "," << ten.pointY;
    input.ReleaseAll();
    EXPECT_TRUE(PumpUntil([&] { return ten.dragMode == 0; }));
}

TEST_F(MarkerInputTest, CtrlSnapsOntoTheNearerSibling)
{
    CTen& a = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    SetPoint(kVertexB, 400, 500);
    SetPoint(kVertexC, 600, 360);
    const POINT grab = LabelOnScreen(a);
    CInput input;
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return a.dragMode == 2; }));
    // Ctrl on its own: VertexC's y (60 away) is nearer than any x (100 away).
    input.Press(VK_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return At(a, 300, 360); })) << a.pointX << "," << a.pointY;
    // 2 pixels right of VertexB's x, far from both y: x snaps, y follows the cursor.
    CInput::MoveTo(Offset(grab, 102, 10));
    EXPECT_TRUE(PumpUntil([&] { return At(a, 400, 310); })) << a.pointX << "," << a.pointY;
    EXPECT_EQ(400, WindowTip(a).x);
    input.Release(VK_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return At(a, 402, 310); })) << a.pointX << "," << a.pointY;
    input.ReleaseAll();
    EXPECT_TRUE(PumpUntil([&] { return a.dragMode == 0; }));
}

TEST_F(MarkerInputTest, CtrlPressedBeforeTheButtonSnapsOnThePress)
{
    CTen& a = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    SetPoint(kVertexB, 400, 500);
    SetPoint(kVertexC, 600, 360);
    CInput input;
    CInput::MoveTo(LabelOnScreen(a));
    input.Press(VK_CONTROL);
    input.Press(VK_LBUTTON);
    EXPECT_TRUE(PumpUntil([&] { return At(a, 300, 360); })) << a.pointX << "," << a.pointY;
    input.ReleaseAll();
    EXPECT_TRUE(PumpUntil([&] { return a.dragMode == 0; }));
}

TEST_F(MarkerInputTest, ModelAStopsTenPixelsFromModelB)
{
    CTen& a = CreateMarker(owner, kModelA, 300, 300, 0, true);
    SetPoint(kModelB, 400, 300);
    const POINT grab = LabelOnScreen(a);
    CInput input;
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return a.dragMode == 2; }));
    CInput::MoveTo(Offset(grab, 85, 0));
    ASSERT_TRUE(PumpUntil([&] { return At(a, 385, 300); }));
    struct { int dx; int x; bool accepted; } steps[] = {
        {95, 385, false},     // 5 pixels from ModelB
        {90, 390, true},      // exactly 10
        {92, 390, false},
        {120, 420, true},     // past ModelB: 20 pixels away on its far side
    };
    for (const auto& s : steps) {
        owner.Clear();
        const POINT cursor = Offset(grab, s.dx, 0);
        CInput::MoveTo(cursor);
        ASSERT_TRUE(PumpUntilMouseMoveAt(a.hwnd, cursor)) << s.dx;
        PumpUntil([&] { return owner.updates > 0; }, s.accepted ? 3000 : 0);
        EXPECT_EQ(s.x, a.pointX) << s.dx;
        EXPECT_EQ(300, a.pointY) << s.dx;
        EXPECT_EQ(s.x, WindowTip(a).x) << s.dx;
        EXPECT_EQ(s.accepted, owner.updates > 0) << s.dx;
    }
    input.ReleaseAll();
    EXPECT_TRUE(PumpUntil([&] { return a.dragMode == 0; }));
}

TEST_F(MarkerInputTest, ShiftDragTurnsMarkerIAndAPlainDragDoesNothing)
{
    CTen& ten = CreateMarker(owner, kIncentre, 500, 500, 1, true);
    CInput input;
    CInput::MoveTo(LabelOnScreen(ten));
    input.Press(VK_SHIFT);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 1; }));
    struct { int dx, dy, muki; } turns[] = {{0, -60, 6}, {-60, 0, 4}, {60, 0, 0}, {-40, 41, 2}};
    for (const auto& t : turns) {
        CInput::MoveTo(Offset({500, 500}, t.dx, t.dy));
        EXPECT_TRUE(PumpUntil([&] { return ten.muki == t.muki; })) << t.muki << " " << ten.muki;
        EXPECT_EQ(500, WindowTip(ten).x);
        EXPECT_EQ(500, WindowTip(ten).y);
    }
    EXPECT_TRUE(At(ten, 500, 500));
    input.Release(VK_LBUTTON);
    input.Release(VK_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 0 && GetCapture() == nullptr; }));

    const POINT grab = LabelOnScreen(ten);
    CInput::MoveTo(grab);
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == ten.hwnd; }));
    EXPECT_EQ(0, ten.dragMode);
    owner.Clear();
    const POINT moved = Offset(grab, 40, 3);
    CInput::MoveTo(moved);
    ASSERT_TRUE(PumpUntilMouseMoveAt(ten.hwnd, moved));
    EXPECT_TRUE(At(ten, 500, 500));
    EXPECT_EQ(2, ten.muki);
    EXPECT_EQ(500, WindowTip(ten).x);
    EXPECT_EQ(0, owner.updates);
    input.ReleaseAll();
    EXPECT_TRUE(PumpUntil([&] { return GetCapture() == nullptr; }));
}

TEST_F(MarkerInputTest, MiddleButtonTurnsAnyMarkerAndTheLeftReleaseEndsIt)
{
    CTen& vertex = CreateMarker(owner, kVertexA, 300, 300, 1, true);
    CTen& centre = CreateMarker(owner, kIncentre, 700, 500, 1, true);
    CInput input;
    CInput::MoveTo(LabelOnScreen(vertex));
    input.Press(VK_MBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return vertex.dragMode == 1; }));
    CInput::MoveTo({240, 300});
    EXPECT_TRUE(PumpUntil([&] { return vertex.muki == 4; })) << vertex.muki;
    EXPECT_TRUE(At(vertex, 300, 300));
    EXPECT_EQ(300, WindowTip(vertex).x);
    input.Release(VK_MBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return vertex.dragMode == 0 && GetCapture() == nullptr; }));

    // Left pressed first, then the middle button turns; releasing the left one ends the turn.
    CInput::MoveTo(LabelOnScreen(centre));
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == centre.hwnd; }));
    input.Press(VK_MBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return centre.dragMode == 1; }));
    CInput::MoveTo({700, 440});
    EXPECT_TRUE(PumpUntil([&] { return centre.muki == 6; })) << centre.muki;
    input.Release(VK_LBUTTON);
    EXPECT_TRUE(PumpUntil([&] { return centre.dragMode == 0 && GetCapture() == nullptr; }));
    input.ReleaseAll();
    PumpPending();
    EXPECT_EQ(0, centre.dragMode);
    EXPECT_EQ(6, centre.muki);
    EXPECT_TRUE(At(centre, 700, 500));
}

TEST_F(MarkerInputTest, CursorsTellWhatAMarkerAllows)
{
    CTen& vertex = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    CTen& centre = CreateMarker(owner, kIncentre, 500, 500, 0, true);
    CInput input;
    Click(input, vertex);
    input.Press(VK_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == vertex.cursorTurn; }));
    input.Release(VK_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == vertex.cursorArrow; }));
    CInput::MoveTo(LabelOnScreen(centre));
    EXPECT_TRUE(PumpUntil([&] { return GetCursor() == centre.cursorNo; }));
}

TEST_F(MarkerInputTest, KeysNudgeAndTurnTheClickedMarker)
{
    CTen& ten = CreateMarker(owner, kVertexA, 0, 500, 0, true);
    CreateMarker(owner, kVertexB, 600, 600, 0, false);
    ASSERT_FALSE(MarkerHasTheKeys(ten.hwnd));
    CInput input;
    Click(input, ten);
    ASSERT_TRUE(MarkerHasTheKeys(ten.hwnd));
    EXPECT_NE(ten.hwnd, GetForegroundWindow());
    owner.Clear();
    input.Tap(VK_LEFT);    // refused: off the screen
    input.Tap(VK_RIGHT);
    input.Tap(VK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 1, 501) && owner.updates == 2; }))
        << ten.pointX << "," << ten.pointY << " " << owner.updates;
    EXPECT_EQ(1, WindowTip(ten).x);
    EXPECT_EQ(501, WindowTip(ten).y);

    // Shift with Left or Right turns once per press, however long the key is held.
    struct { WORD key; int muki; } turns[] = {{VK_LEFT, 7}, {VK_RIGHT, 0}, {VK_RIGHT, 1}};
    for (const auto& t : turns) {
        owner.Clear();
        input.Press(VK_SHIFT);
        input.Press(t.key);
        input.Press(t.key);
        input.Press(t.key);
        input.Release(t.key);
        input.Release(t.key);
        input.Release(t.key);
        input.Release(VK_SHIFT);
        input.Tap(VK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return owner.Received(IDM_EXIT); }));
        EXPECT_EQ(t.muki, ten.muki);
        EXPECT_TRUE(At(ten, 1, 501));
        EXPECT_EQ(1, WindowTip(ten).x);
        EXPECT_EQ(501, WindowTip(ten).y);
        EXPECT_EQ(0, owner.updates);
    }
    // Up and Down move also with Shift.
    input.Press(VK_SHIFT);
    input.Tap(VK_UP);
    input.Release(VK_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return At(ten, 1, 500); })) << ten.pointX << "," << ten.pointY;
}

TEST_F(MarkerInputTest, EscapePostsExitAndMarkerGIgnoresArrows)
{
    CTen& g = CreateMarker(owner, kCentroid, 600, 600, 0, true);
    CreateMarker(owner, kVertexB, 300, 300, 0, false);
    ASSERT_FALSE(MarkerHasTheKeys(g.hwnd));
    CInput input;
    Click(input, g);
    ASSERT_TRUE(MarkerHasTheKeys(g.hwnd));
    EXPECT_NE(g.hwnd, GetForegroundWindow());
    owner.Clear();
    input.Tap(VK_RIGHT);
    input.Tap(VK_DOWN);
    input.Tap(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return owner.Received(IDM_EXIT); }));
    ASSERT_EQ(1u, owner.commands.size());
    EXPECT_EQ(static_cast<WPARAM>(IDM_EXIT), owner.commands[0]);
    EXPECT_EQ(0, owner.commandParams[0]);
    EXPECT_TRUE(At(g, 600, 600));
    EXPECT_EQ(600, WindowTip(g).x);
    EXPECT_EQ(0, owner.updates);
}

// Esc during a drag: the panel's exit removes the property and destroys the window, which still
// holds the capture and so gets WM_CAPTURECHANGED without a record. (Wine swallows a fault in a
// window procedure that the window system calls itself; the direct calls of the unit test show it.)
TEST_F(MarkerInputTest, ExitDuringADragIsSafe)
{
    CTen& ten = CreateMarker(owner, kVertexA, 300, 300, 0, true);
    CInput input;
    CInput::MoveTo(LabelOnScreen(ten));
    input.Press(VK_LBUTTON);
    ASSERT_TRUE(PumpUntil([&] { return ten.dragMode == 2 && GetCapture() == ten.hwnd; }));
    input.Tap(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return owner.Received(IDM_EXIT); }));
    DetachRecord(ten.hwnd);
    // Windows sends WM_CAPTURECHANGED while it destroys the window; Wine drops the capture
    // silently, so release it first to have the message arrive without a record here too.
    ReleaseCapture();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_TRUE(DestroyWindow(ten.hwnd));
    ten.hwnd = nullptr;
    ten.region = nullptr;
    input.ReleaseAll();
    PumpPending();
    EXPECT_EQ(2, ten.dragMode);
}

} // namespace
