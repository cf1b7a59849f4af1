// The colour buttons of the each-point page with the real system colour picker, driven from
// inside the picker's own modal loop by a thread timer; real mouse and keyboard input on the page.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <string>
#include "app/apply.h"
#include "core/view.h"
#include "options/color_dialog.h"
#include "options/each_point_page.h"
#include "res/resource.h"
#include "support/each_point_host.h"
#include "support/input.h"
#include "support/picker_driver.h"
#include "support/win_test.h"

namespace {

// The message is sent, not posted, so this returns only after the page's handler has finished, and
// that includes the whole life of the picker the handler opens. Callers can check results on the
// next line.
void ClickButton(HWND page, int id)
{
    SendDlgItemMessageW(page, id, BM_CLICK, 0, 0);
}

// Unlike ClickButton, this only queues input. Nothing reaches the button until the caller pumps
// messages.
void ClickAt(POINT screen)
{
    MoveCursor(screen.x, screen.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A swatch in the given colours: the tip's inside in haikei, the label somewhere in mojiIro.
void ExpectSwatch(const CMyPicture& picture, COLORREF haikei, COLORREF mojiIro)
{
    // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
    // after a missing bitmap.
    ASSERT_NE(nullptr, picture.bitmap);
    EXPECT_EQ(haikei, BitmapPixel(picture.bitmap, 2, 8));
    EXPECT_EQ(haikei, BitmapPixel(picture.bitmap, 1, 19));
    EXPECT_TRUE(AnyPixel(picture.bitmap, mojiIro));
}

// Views a group of another type as a CColorGroup that starts at its haikei. This holds only while
// mojiIro follows haikei just as in CColorGroup; a member put between them would make the tests
// read and write the wrong field.
template <class Group>
CColorGroup& AsPair(Group& group)
{
    return *reinterpret_cast<CColorGroup*>(&group.haikei);
}

using PairOf = CColorGroup& (*)(COptionIndicate&);

// These accessors give the table one function type for all groups. The first three members bind to
// CColorGroup directly, the others go through AsPair.
CColorGroup& Model(COptionIndicate& r) { return r.model; }
CColorGroup& VertexA(COptionIndicate& r) { return r.vertexA; }
CColorGroup& VertexB(COptionIndicate& r) { return r.vertexB; }
CColorGroup& VertexC(COptionIndicate& r) { return AsPair(r.vertexC); }
CColorGroup& Incentre(COptionIndicate& r) { return AsPair(r.incentre); }
CColorGroup& Circumcentre(COptionIndicate& r) { return AsPair(r.circumcentre); }
CColorGroup& Orthocentre(COptionIndicate& r) { return AsPair(r.orthocentre); }
CColorGroup& Centroid(COptionIndicate& r) { return AsPair(r.centroid); }
CColorGroup& Excentre(COptionIndicate& r) { return AsPair(r.excentre); }

struct ButtonCase {
    int button;
    bool text;       // edits mojiIro, else haikei
    int picture;     // swatch redrawn
    // A function rather than a reference, because each test makes its own record and the table
    // outlives them all.
    PairOf group;
};

// The order matters: the first test derives its colours from the index, and the cancel test takes
// entries 0 and 17, a fill button and a text button. Both buttons of a group share one swatch.
const ButtonCase kButtons[18] = {
    {IDC_COLOR_A, false, 1, VertexA}, {IDC_TEXT_A, true, 1, VertexA},
    {IDC_COLOR_B, false, 2, VertexB}, {IDC_TEXT_B, true, 2, VertexB},
    {IDC_COLOR_C, false, 3, VertexC}, {IDC_TEXT_C, true, 3, VertexC},
    {IDC_COLOR_MODEL, false, 0, Model}, {IDC_TEXT_MODEL, true, 0, Model},
    {IDC_COLOR_I, false, 4, Incentre}, {IDC_TEXT_I, true, 4, Incentre},
    {IDC_COLOR_O, false, 5, Circumcentre}, {IDC_TEXT_O, true, 5, Circumcentre},
    {IDC_COLOR_H, false, 6, Orthocentre}, {IDC_TEXT_H, true, 6, Orthocentre},
    {IDC_COLOR_G, false, 7, Centroid}, {IDC_TEXT_G, true, 7, Centroid},
    {IDC_COLOR_EX, false, 8, Excentre}, {IDC_TEXT_EX, true, 8, Excentre},
};

class EachPointPicker : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        layeredAvailable = true;
        layeredDesig = true;
        layeredAlpha = 100;
    }
    void TearDown() override
    {
        // These globals outlive the test, so they are put back to fixed values here, even after a
        // failed assertion.
        layeredAvailable = false;
        layeredDesig = false;
        layeredAlpha = 191;
        g_hSettingsDlg = nullptr;
        ResetView();
    }
};

} // namespace

TEST_F(EachPointPicker, EveryColourButtonEditsItsField)
{
    CEachPointHost host;
    COptionIndicate& record = *host.record;
    HWND page = host.OpenPage();
    ASSERT_NE(nullptr, page);
    for (int i = 0; i < 18; ++i) {
        const ButtonCase& c = kButtons[i];
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        CColorGroup& pair = c.group(record);
        // The colours vary with the index so that a mixed-up field shows. For button 2 the pair is
        // (20,200,30) and (250,10,100) and the pick is (7,60,220). Blue is 220 only in the pick,
        // so a pick always differs from both old colours.
        pair.haikei = RGB(10 * i, 200, 30);
        pair.mojiIro = RGB(250, 5 * i, 100);
        const COLORREF before = c.text ? pair.mojiIro : pair.haikei;
        const COLORREF picked = RGB(3 * i + 1, 60, 220);

        PickerRun run;
        // Runs inside the picker's modal loop, while ClickButton is still waiting. It must end by
        // closing the picker, or the click would not return.
        run.act = [picked](HWND picker) {
            SetPickerColour(picker, picked);
            Press(picker, IDOK);
        };
        WithPicker(run, [&] { ClickButton(page, c.button); });

        ASSERT_TRUE(run.seen);
        EXPECT_EQ(c.text ? kTextCaption : kFillCaption, run.caption);
        EXPECT_EQ(before, run.shown) << "the picker starts from the field's colour";
        EXPECT_EQ(host.frame, run.owner);
        EXPECT_FALSE(run.ownerEnabled) << "the settings dialog waits while the picker is open";
        EXPECT_EQ(picked, c.text ? pair.mojiIro : pair.haikei);
        // The other colour of the pair must keep the value set above; a handler that wrote to the
        // wrong half fails here.
        EXPECT_EQ(c.text ? RGB(10 * i, 200, 30) : RGB(250, 5 * i, 100), c.text ? pair.haikei : pair.mojiIro);
        ExpectSwatch(record.pictures[c.picture], pair.haikei, pair.mojiIro);
        EXPECT_EQ(1, host.TakeChanges());
        EXPECT_EQ(nullptr, g_colorDialog);
        EXPECT_TRUE(IsWindowEnabled(host.frame));
    }

    // A new page from the same record, as after a tab switch, shows the edited colours.
    host.OpenPage();
    // Compares with the record, not with the picked colours: the text button's pass overwrote the
    // fill colour its neighbour had picked.
    for (const ButtonCase& c : kButtons) {
        const CColorGroup& pair = c.group(record);
        ExpectSwatch(record.pictures[c.picture], pair.haikei, pair.mojiIro);
    }
}

TEST_F(EachPointPicker, CancelLeavesTheColourButRedrawsAndReports)
{
    CEachPointHost host;
    COptionIndicate& record = *host.record;
    HWND page = host.OpenPage();
    const ButtonCase cases[] = {kButtons[0], kButtons[17]};
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.button);
        CColorGroup& pair = c.group(record);
        pair.haikei = RGB(0, 0, 160);
        pair.mojiIro = RGB(255, 255, 0);
        PickerRun run;
        run.act = [](HWND picker) {
            SetPickerColour(picker, RGB(9, 99, 199));
            // A new colour is set before cancelling, so a handler that ignored the cancel would be
            // caught storing it.
            Press(picker, IDCANCEL);
        };
        // The swatch still shows the old colours: the redraw after the picker brings them in.
        WithPicker(run, [&] { ClickButton(page, c.button); });
        ASSERT_TRUE(run.seen);
        EXPECT_EQ(RGB(0, 0, 160), pair.haikei);
        EXPECT_EQ(RGB(255, 255, 0), pair.mojiIro);
        ExpectSwatch(record.pictures[c.picture], RGB(0, 0, 160), RGB(255, 255, 0));
        EXPECT_EQ(1, host.TakeChanges());
    }
}

TEST_F(EachPointPicker, CustomColoursLandInTheSettingsInPlace)
{
    CEachPointHost host;
    EXPECT_EQ(g_view.makeIro, host.record->makeIro);
    HWND page = host.OpenPage();
    const COLORREF custom = RGB(200, 100, 50);
    const COLORREF fieldBefore = host.record->incentre.haikei;
    bool inPlace = false;
    PickerRun run;
    run.act = [&](HWND picker) {
        // The define button opens the part of the picker that holds the add button, so it has to
        // come before the other two steps.
        Press(picker, kPickerDefine);
        SetPickerColour(picker, custom);
        Press(picker, kPickerAdd);
        // Looked up while the picker is still open: a copy written back only on closing would not
        // be found yet.
        for (COLORREF c : g_view.makeIro) {
            inPlace = inPlace || c == custom;
        }
        Press(picker, IDCANCEL);
    };
    WithPicker(run, [&] { ClickButton(page, IDC_COLOR_I); });
    ASSERT_TRUE(run.seen);
    EXPECT_TRUE(inPlace) << "the picker writes the settings' own array";
    int found = 0;
    for (COLORREF c : g_view.makeIro) {
        found += c == custom ? 1 : 0;
    }
    EXPECT_EQ(1, found) << "a cancelled pick keeps the custom colour";
    EXPECT_EQ(fieldBefore, host.record->incentre.haikei);
}

// The picker's loop keeps the panel and the markers alive: closing the settings from there
// (exit, Esc on a marker) deletes the record and the page while the button handler waits.
TEST_F(EachPointPicker, SettingsClosedWhilePickerIsOpen)
{
    for (bool realClose : {true, false}) {
        SCOPED_TRACE(realClose ? "CloseSettings" : "record freed into inaccessible memory");
        CEachPointHost host;
        // The guarded record lives in pages of its own, made inaccessible when it is freed:
        // any later read or write through it faults.
        void* guarded = nullptr;
        // The host's own record is replaced before the page is opened, so the page works on the
        // guarded one from the start.
        if (!realClose) {
            delete host.record;
            guarded = VirtualAlloc(nullptr, sizeof(COptionIndicate), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
            ASSERT_NE(nullptr, guarded);
            host.record = new (guarded) COptionIndicate(g_view.makeIro);
            FillIndicate(*host.record);
            g_optionIndicate = host.record;
        }
        HWND page = host.OpenPage();
        g_hSettingsDlg = host.frame;

        bool pickerSurvived = true;
        PickerRun run;
        run.act = [&](HWND picker) {
            SetPickerColour(picker, RGB(1, 2, 3));
            if (realClose) {
                CloseSettings(nullptr);
            } else {
                // The window goes first, while the record can still be read by anything that runs
                // during its destruction. The destructor is called by hand because the memory came
                // from VirtualAlloc, and only then are the pages locked.
                DestroyWindow(host.frame);
                g_hSettingsDlg = nullptr;
                host.record->~COptionIndicate();
                DWORD old = 0;
                VirtualProtect(guarded, sizeof(COptionIndicate), PAGE_NOACCESS, &old);
                g_optionIndicate = nullptr;
            }
            pickerSurvived = IsWindow(picker) != FALSE;
            // A picker that outlived its owner is closed here, so that the test fails instead of
            // hanging in the modal loop.
            if (pickerSurvived) {
                Press(picker, IDOK);
            }
            // An empty message wakes a loop that is waiting in GetMessage, so that it notices its
            // dialog is gone.
            PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
        };
        WithPicker(run, [&] { ClickButton(page, IDC_COLOR_A); });
        host.record = nullptr;    // already gone
        if (guarded) {
            // Released only now, after the button handler has returned, so the pages stayed
            // inaccessible for all the code that ran after the picker.
            VirtualFree(guarded, 0, MEM_RELEASE);
        }

        ASSERT_TRUE(run.seen);
        EXPECT_FALSE(pickerSurvived) << "the picker closes with its owner";
        EXPECT_FALSE(IsWindow(page));
        EXPECT_EQ(nullptr, g_optionIndicate);
        EXPECT_EQ(nullptr, g_hSettingsDlg);
        EXPECT_EQ(nullptr, g_colorDialog);
    }
}

TEST_F(EachPointPicker, MouseClickOpensPickerAndEscCancels)
{
    CEachPointHost host;
    HWND page = host.OpenPage();
    ASSERT_TRUE(host.Activate());
    host.TakeChanges();
    const COLORREF before = host.record->vertexB.mojiIro;
    PickerRun run;
    run.act = [](HWND picker) {
        SetPickerColour(picker, RGB(0, 200, 0));
        // Key input goes to the foreground window, so the picker has to be in front before Esc is
        // pressed.
        SetForegroundWindow(picker);
        PressKey(VK_ESCAPE);
    };
    bool returned = false;
    WithPicker(run, [&] {
        ClickAt(CentreOf(GetDlgItem(page, IDC_TEXT_B)));
        // The pump dispatches the queued click, and the picker's loop then runs nested inside this
        // call.
        PumpUntil([&] { return run.seen; }, 3000);
        returned = true;
    });
    ASSERT_TRUE(returned);
    ASSERT_TRUE(run.seen) << "a click on 文字... opens the picker";
    EXPECT_EQ(kTextCaption, run.caption);
    EXPECT_EQ(before, host.record->vertexB.mojiIro);
    EXPECT_EQ(1, host.TakeChanges());
}

TEST_F(EachPointPicker, TrackbarFollowsTheKeyboard)
{
    CEachPointHost host;
    // Set before the page is opened, so that the trackbar starts at 100 and the first step can
    // expect 101.
    host.record->layeredAlpha = 100;
    HWND page = host.OpenPage();
    ASSERT_TRUE(host.Activate());
    HWND trackbar = GetDlgItem(page, IDC_LAYERED_ALPHA);
    SetFocus(trackbar);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == trackbar; }));
    // Drops the changes counted so far, so that the first key has to produce its own.
    host.TakeChanges();

    // Each step starts where the last one ended: arrows move by 1, page keys by 8. The labels are
    // the share of 255 in percent, cut off rather than rounded: 109 gives 42.7 and shows 42%, 107
    // gives 41.96 and shows 41%.
    const struct {
        WORD key;
        int alpha;
        const wchar_t* label;
    } steps[] = {
        {VK_RIGHT, 101, L"39%"}, {VK_NEXT, 109, L"42%"}, {VK_NEXT, 117, L"45%"},
        {VK_PRIOR, 109, L"42%"}, {VK_LEFT, 108, L"42%"}, {VK_LEFT, 107, L"41%"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.alpha);
        PressKey(s.key);
        EXPECT_TRUE(PumpUntil([&] { return host.record->layeredAlpha == s.alpha; }));
        EXPECT_EQ(s.label, ItemText(page, IDC_LAYERED_PERCENT));
        // At least one, not exactly one: a trackbar notifies its parent for the key press and
        // again when the key is released.
        EXPECT_GE(host.TakeChanges(), 1);
    }
}
