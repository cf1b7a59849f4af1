// Which key messages the loop hands to a clicked marker, shown with messages built by hand.
#include <windows.h>
#include <gtest/gtest.h>
#include <imm.h>
#include "core/view.h"
#include "marker/marker_keyboard.h"
#include "marker/marker_lifecycle.h"
#include "support/marker_fixture.h"
#include "support/win_test.h"

namespace {

// Bit 29 of a key message's lParam, the context code: Windows sets it while Alt is down and leaves
// it clear on a WM_SYSKEYDOWN that is sent only because no window has the keyboard focus.
const LPARAM kAltContext = 0x20000000;

// Fields without a parameter stay zero. The tests pass the result straight to RouteMarkerKeys
// instead of posting it, so no message queue or real key is involved.
MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

class MarkerKeyboardTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The hold is kept outside the fixture, so it is ended here, before the markers go, and
        // cannot carry over into the next test.
        ReleaseKeyboard();
        DestroyMarkers();
        PumpPending();
    }
    CTestOwner owner;
};

} // namespace

TEST_F(MarkerKeyboardTest, KeysForTheOwnerGoToTheClickedMarker)
{
    CTen& a = CreateMarker(owner, kVertexA, 300, 300, 1, true);
    CTen& b = CreateMarker(owner, kVertexB, 400, 300, 1, true);
    EXPECT_EQ(nullptr, KeyboardMarker());
    TakeKeyboard(a.hwnd);
    EXPECT_EQ(a.hwnd, KeyboardMarker());

    // The rows give the window and message expected after routing. The two WM_SYSKEYDOWN rows
    // differ only in lParam: with 0x20000000 the message keeps its type, with 0 it becomes
    // WM_KEYDOWN.
    struct { UINT message; LPARAM lParam; HWND to; UINT becomes; } cases[] = {
        {WM_KEYDOWN, 0, a.hwnd, WM_KEYDOWN},
        {WM_KEYUP, 0, a.hwnd, WM_KEYUP},
        {WM_CHAR, 0, a.hwnd, WM_CHAR},
        {WM_SYSKEYDOWN, kAltContext, a.hwnd, WM_SYSKEYDOWN},     // Alt held: stays a system key
        {WM_SYSKEYDOWN, 0, a.hwnd, WM_KEYDOWN},                  // a minimised owner's plain key
        {WM_SYSKEYUP, 0, a.hwnd, WM_KEYUP},
        {WM_MOUSEMOVE, 0, owner.hwnd, WM_MOUSEMOVE},             // not a key: left alone
        {WM_TIMER, 0, owner.hwnd, WM_TIMER},
    };
    for (const auto& c : cases) {
        // Built anew for each row, because RouteMarkerKeys rewrites the message in place.
        MSG msg = Message(owner.hwnd, c.message, VK_RIGHT, c.lParam);
        RouteMarkerKeys(msg);
        EXPECT_EQ(c.to, msg.hwnd) << c.message;
        EXPECT_EQ(c.becomes, msg.message) << c.message;
    }
    // Messages for other windows, among them the other marker, are left as they are.
    MSG other = Message(b.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    RouteMarkerKeys(other);
    EXPECT_EQ(b.hwnd, other.hwnd);
    EXPECT_EQ(a.hwnd, KeyboardMarker());
}

TEST_F(MarkerKeyboardTest, AClickOnTheOwnerOrAHiddenMarkerEndsTheHold)
{
    CTen& a = CreateMarker(owner, kVertexA, 300, 300, 1, true);
    const UINT presses[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_NCLBUTTONDOWN};
    for (UINT press : presses) {
        // Taken again on each pass, since the press before it ended the hold.
        TakeKeyboard(a.hwnd);
        MSG click = Message(owner.hwnd, press, 0, 0);
        RouteMarkerKeys(click);
        EXPECT_EQ(nullptr, KeyboardMarker()) << press;
        MSG key = Message(owner.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
        RouteMarkerKeys(key);
        EXPECT_EQ(owner.hwnd, key.hwnd) << press;
    }

    TakeKeyboard(a.hwnd);
    ShowWindow(a.hwnd, SW_HIDE);
    MSG key = Message(owner.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    // The key is routed before the hold is read, so this shows the state after a key has met a
    // hidden marker.
    RouteMarkerKeys(key);
    EXPECT_EQ(owner.hwnd, key.hwnd);
    EXPECT_EQ(nullptr, KeyboardMarker());

    // A destroyed marker has no hold either.
    TakeKeyboard(a.hwnd);
    DetachRecord(a.hwnd);
    DestroyWindow(a.hwnd);
    a.hwnd = nullptr;
    // No key is routed first this time: the query alone has to give null.
    EXPECT_EQ(nullptr, KeyboardMarker());
}

// While a marker holds the keys the owner and its fields have no input method context, so that a
// Japanese input method takes no + or - for a composition; they have their own again afterwards.
TEST_F(MarkerKeyboardTest, NoInputMethodSeesTheKeysWhileAMarkerHoldsThem)
{
    CTen& a = CreateMarker(owner, kVertexA, 300, 300, 1, true);
    HWND field = CreateWindowExW(0, L"EDIT", L"100", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, owner.hwnd, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(field);
    HIMC own = ImmGetContext(field);
    ASSERT_TRUE(own) << "an edit control has an input context of its own";
    ImmReleaseContext(field, own);

    const struct { const char* name; UINT press; } releases[] = {{"a click on the owner", WM_LBUTTONDOWN}, {"the end", 0}};
    for (const auto& r : releases) {
        SCOPED_TRACE(r.name);
        TakeKeyboard(a.hwnd);
        TakeKeyboard(a.hwnd);    // a second click changes nothing
        EXPECT_EQ(nullptr, ImmGetContext(field));
        EXPECT_EQ(nullptr, ImmGetContext(owner.hwnd));
        // The zoom keys reach the marker as the plain keys they are.
        MSG plus = Message(field, WM_KEYDOWN, VK_OEM_PLUS, 0);
        RouteMarkerKeys(plus);
        EXPECT_EQ(a.hwnd, plus.hwnd);
        EXPECT_EQ(static_cast<WPARAM>(VK_OEM_PLUS), plus.wParam);
        if (r.press) {
            MSG click = Message(owner.hwnd, r.press, 0, 0);
            RouteMarkerKeys(click);
        } else {
            ReleaseKeyboard();
        }
        EXPECT_EQ(nullptr, KeyboardMarker());
        HIMC back = ImmGetContext(field);
        EXPECT_EQ(own, back);
        ImmReleaseContext(field, back);
    }
    DestroyWindow(field);
}
