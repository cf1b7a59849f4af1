// What a user sees of the panel: labels centred on their fields, the reference field's arrows
// joined to it, no caret in a field that cannot be typed into, in both languages.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "res/language.h"
#include "support/panel_fixture.h"

namespace {

class PanelLooksTest : public CPanelTest, public testing::WithParamInterface<LANGID> {
protected:
    void SetUp() override
    {
        before_ = CurrentLanguage();
        SetLanguage(GetParam());
        CPanelTest::SetUp();
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        SetLanguage(before_);
    }
    LANGID before_ = 0;
};

// Whether the thread shows a blinking caret in the window.
bool CaretShownIn(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info)) {
        return false;
    }
    return info.hwndCaret == window && (info.flags & GUI_CARETBLINKING) != 0;
}

// The rows of the screen inside rect (screen pixels) that hold dark text pixels: first and last.
bool InkRows(const RECT& rect, int* first, int* last)
{
    *first = -1;
    *last = -1;
    HDC screen = GetDC(nullptr);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96) {
                *first = *first < 0 ? y : *first;
                *last = y;
                break;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return *first >= 0;
}

RECT OnScreen(int id, int inset)
{
    RECT r;
    GetWindowRect(GetDlgItem(g_hPanel, id), &r);
    InflateRect(&r, -inset, -inset);
    return r;
}

// On the screen, the label's letters and the value's digits have the same middle, within a
// pixel, at 100 % and after a move to a monitor at 150 %.
void ExpectTextsLevel()
{
    for (int row : {0, 2, 6, 8}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(PumpPanel([] { return !Field(0).empty(); }));
        int labelTop = 0;
        int labelBottom = 0;
        int valueTop = 0;
        int valueBottom = 0;
        ASSERT_TRUE(InkRows(OnScreen(IDC_LABEL_FIRST + row, 0), &labelTop, &labelBottom));
        ASSERT_TRUE(InkRows(OnScreen(IDC_VALUE_FIRST + row, 2), &valueTop, &valueBottom));
        EXPECT_NEAR(labelTop + labelBottom, valueTop + valueBottom, 2)
            << "label " << labelTop << "-" << labelBottom << ", value " << valueTop << "-" << valueBottom;
    }
}

} // namespace

TEST_P(PanelLooksTest, LabelsAndValuesStandLevelOnTheScreen)
{
    // Letters and digits without descenders: AB, BC, S, R beside their numbers.
    WriteTestIni("[Kowrel]\r\nShowCheck6=1\r\nShowCheck7=1\r\nShowCheck8=1\r\n");
    Start();
    RedrawWindow(g_hPanel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ExpectTextsLevel();
    RECT window;
    GetWindowRect(g_hPanel, &window);
    RECT suggested = {window.left, window.top, window.left + (window.right - window.left) * 3 / 2,
                      window.top + (window.bottom - window.top) * 3 / 2};
    SendMessageW(g_hPanel, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RedrawWindow(g_hPanel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPanelPending();
    ExpectTextsLevel();
}

TEST_P(PanelLooksTest, LabelsAreCentredOnTheirFieldsAndTheArrowsJoinTheReferenceField)
{
    WriteTestIni("[Kowrel]\r\nShowCheck6=1\r\nShowCheck7=1\r\nShowCheck8=1\r\n");
    Start();
    for (int row = 0; row < kRowCount; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(Visible(IDC_VALUE_FIRST + row));
        const RECT field = ClientRectOfItem(IDC_VALUE_FIRST + row);
        const RECT label = ClientRectOfItem(IDC_LABEL_FIRST + row);
        EXPECT_LT(label.top, field.bottom);
        EXPECT_GT(label.bottom, field.top);
        EXPECT_LE(label.right, field.left);
        EXPECT_EQ(SS_CENTERIMAGE, GetWindowLongPtrW(GetDlgItem(g_hPanel, IDC_LABEL_FIRST + row), GWL_STYLE) & SS_CENTERIMAGE);
    }
    const RECT reference = ClientRectOfItem(IDC_REFERENCE);
    const RECT spin = ClientRectOfItem(IDC_REFERENCE_SPIN);
    const RECT ab = ClientRectOfItem(IDC_VALUE_FIRST);
    // Side by side with no gap (the arrows may cover the field's border), as tall as the field.
    EXPECT_LE(spin.left, reference.right);
    EXPECT_GE(spin.left, reference.right - 2);
    EXPECT_EQ(reference.top, spin.top);
    EXPECT_EQ(reference.bottom, spin.bottom);
    EXPECT_EQ(ab.right, spin.right) << "the field and its arrows as wide as the others";
    EXPECT_GE(spin.right - spin.left, GetSystemMetrics(SM_CXVSCROLL) - 2) << "arrows of a usable size";
}

TEST_P(PanelLooksTest, AReadOnlyFieldShowsNoCaretWhenClickedOrTabbedTo)
{
    Start();
    HWND ab = GetDlgItem(g_hPanel, IDC_VALUE_FIRST);
    HWND reference = GetDlgItem(g_hPanel, IDC_REFERENCE);
    const RECT r = ClientRectOfItem(IDC_VALUE_FIRST);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(g_hPanel, &p);
    MoveCursor(p.x, p.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return GetFocus() == ab && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
    PumpPanelPending();
    EXPECT_FALSE(CaretShownIn(ab));
    // The field that takes typing keeps its caret.
    SetFocus(reference);
    ASSERT_TRUE(PumpPanel([&] { return GetFocus() == reference; }));
    EXPECT_TRUE(PumpPanel([&] { return CaretShownIn(reference); }, 1000));
    // Tab from the reference field wraps round to AB: still no caret there.
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpPanel([&] { return GetFocus() == ab; }));
    PumpPanelPending();
    EXPECT_FALSE(CaretShownIn(ab));
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelLooksTest, testing::Values(kLanguageJapanese, kLanguageEnglish),
                         [](const testing::TestParamInfo<LANGID>& info) {
                             return std::string(info.param == kLanguageJapanese ? "Japanese" : "English");
                         });
