// CTooltip on the settings dialog: tools, the relay hooks, the tooltip windows, the debug text.
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "support/settings_fixture.h"

namespace {

// The debug texts written while a test watches, caught as the debug-print exceptions they raise.
std::vector<std::wstring> g_debugTexts;

#ifndef DBG_PRINTEXCEPTION_WIDE_C
// Defined here only when the Windows headers do not bring it, so the handler below builds either
// way.
#define DBG_PRINTEXCEPTION_WIDE_C 0x4001000AL
#endif

// Runs for each exception raised while it is registered. The debug-print codes carry the text's
// length in parameter 0 and its address in parameter 1, so at least two parameters must be there
// before the text is read. The text is copied, as the buffer belongs to the code that raised the
// exception.
LONG CALLBACK CatchDebugText(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    if (record.NumberParameters >= 2) {
        if (record.ExceptionCode == static_cast<DWORD>(DBG_PRINTEXCEPTION_WIDE_C)) {
            g_debugTexts.push_back(reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]));
        } else if (record.ExceptionCode == static_cast<DWORD>(DBG_PRINTEXCEPTION_C)) {
            const char* text = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
            // Widens byte by byte without a code page. ASCII letters and '?' come through
            // unchanged, which is all the narrow test in IsAttachNotice looks at.
            g_debugTexts.push_back(std::wstring(text, text + lstrlenA(text)));
        }
    }
    // The exception is only observed: the search goes on, so other handlers and the raising call
    // see it as if this one were absent.
    return EXCEPTION_CONTINUE_SEARCH;
}

// A debug text counts as the attach notice in its wide form, or in the narrow form a system
// may turn it into before raising it (the Japanese letters then become '?').
bool IsAttachNotice(const std::wstring& text)
{
    // The length 15 is 7 letters of "UNICODE", 7 Japanese characters turned into one '?' each, and
    // the line feed.
    return text == L"UNICODE注意報発令中！\n"
           || (text.size() == 15 && text.compare(0, 7, L"UNICODE") == 0 && text.back() == L'\n');
}

// Callback for EnumChildWindows, which also walks into children of children. If the class name
// cannot be read it stays empty, and the window is counted as non-static.
BOOL CALLBACK CountNonStatic(HWND control, LPARAM count)
{
    wchar_t className[64] = L"";
    GetClassNameW(control, className, 64);
    // Window class names ignore case: the system reports "Static", which must still match here.
    if (lstrcmpiW(className, L"STATIC") != 0) {
        ++*reinterpret_cast<int*>(count);
    }
    // TRUE keeps the enumeration going; FALSE would end it at this control and leave the count
    // short.
    return TRUE;
}

int CountAttachNotices()
{
    int count = 0;
    for (const std::wstring& text : g_debugTexts) {
        count += IsAttachNotice(text) ? 1 : 0;
    }
    return count;
}

// Records the relay requests a tooltip window receives.
struct CRelayed {
    HWND hwnd;
    UINT message;
};
// Index 0 is for the frame's tooltip and 1 for the general page's, in both arrays.
std::vector<CRelayed> g_relayed[2];
WNDPROC g_tipProcs[2];

// A window procedure gets no argument of the caller's, so the index is compiled in: each N is a
// separate function with its own record list and saved procedure. The message is always passed on,
// so the tooltip works as usual while watched.
template <int N>
LRESULT CALLBACK WatchTip(HWND tip, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TTM_RELAYEVENT && lParam) {
        const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
        g_relayed[N].push_back({msg.hwnd, msg.message});
    }
    return CallWindowProcW(g_tipProcs[N], tip, message, wParam, lParam);
}

// Counts instead of answering yes or no, so that a message relayed twice fails a test expecting 1.
int Relayed(int tip, HWND hwnd, UINT message)
{
    int count = 0;
    for (const CRelayed& r : g_relayed[tip]) {
        count += r.hwnd == hwnd && r.message == message ? 1 : 0;
    }
    return count;
}

// The tooltip finds a tool by the pair of owner window and id, and the id of these tools is the
// control's handle. Both must match what was registered, and cbSize must be set before the message
// is sent.
bool IsTool(HWND tip, HWND dialog, HWND control)
{
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = dialog;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    return SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

} // namespace

TEST_F(SettingsDialogTest, ControlsButNotStaticsAreTools)
{
    ASSERT_NE(nullptr, Open());
    HWND page = SettingsPage();
    const CTooltip& tooltip = g_optionZenpan->tooltip;
    ASSERT_NE(nullptr, tooltip.tipWindow);
    EXPECT_EQ(page, tooltip.dialog);
    EXPECT_EQ(&tooltip, g_tooltipSlot[1]);
    EXPECT_EQ(1, tooltip.slot);
    wchar_t className[64] = L"";
    GetClassNameW(tooltip.tipWindow, className, 64);
    EXPECT_STREQ(L"tooltips_class32", className);
    for (int id : {IDC_ROW_LIST, IDC_ROW_UP, IDC_TEMAE, IDC_DECIMAL_LENGTH, IDC_CIRC, IDC_CIRC_SPIN, IDC_UNIT,
                   IDC_MODEL_POINTS}) {
        EXPECT_TRUE(IsTool(tooltip.tipWindow, page, GetDlgItem(page, id))) << "control " << id;
    }
    for (int id : {IDC_UNIT_LABEL, IDC_ANGLE_DECIMALS_LABEL}) {
        EXPECT_FALSE(IsTool(tooltip.tipWindow, page, GetDlgItem(page, id))) << "static " << id;
    }
    // Group boxes are buttons and get tools too (without texts).
    HWND group = GetWindow(GetDlgItem(page, IDC_ROW_LIST), GW_HWNDPREV);
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(IsTool(tooltip.tipWindow, page, group));
    // Exactly one tool for every descendant that is not a static control, each added with the
    // full x86-64 record size.
    int controls = 0;
    EnumChildWindows(page, CountNonStatic, reinterpret_cast<LPARAM>(&controls));
    // Without a lower bound, a page with no controls would pass the next check as 0 equals 0.
    EXPECT_GE(controls, 22);
    EXPECT_EQ(controls, SendMessageW(tooltip.tipWindow, TTM_GETTOOLCOUNT, 0, 0));
}

TEST_F(SettingsDialogTest, HooksRelayTheMouseMessagesOfTheirDialogsControls)
{
    ASSERT_NE(nullptr, Open());
    HWND frame = g_hSettingsDlg;
    HWND page = SettingsPage();
    HWND okButton = GetDlgItem(frame, IDOK);
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    HWND tips[2] = {g_optionDlg->tooltip.tipWindow, g_optionZenpan->tooltip.tipWindow};
    // The lists are globals, so relays from an earlier run are dropped before the watching starts.
    g_relayed[0].clear();
    g_relayed[1].clear();
    g_tipProcs[0] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tips[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchTip<0>)));
    g_tipProcs[1] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tips[1], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchTip<1>)));

    const UINT messages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                             WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MOUSEWHEEL};
    for (HWND target : {okButton, list, frame}) {
        for (UINT message : messages) {
            // Posted, not sent, because only queued messages pass through the retrieval below.
            PostMessageW(target, message, 0, MAKELPARAM(2, 2));
        }
        // Retrieved (the hooks run) but not dispatched, so that no button is pressed.
        MSG msg;
        // Drains the queue for this target before the next one gets its messages. With the frame
        // as target the filter also takes its children's messages, but those are already gone by
        // then.
        while (PeekMessageW(&msg, target, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    }
    // Put back before the first check, while both tooltip windows still exist.
    SetWindowLongPtrW(tips[0], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tipProcs[0]));
    SetWindowLongPtrW(tips[1], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tipProcs[1]));

    // A message to the list gives two records, one per tooltip; one to OK gives a single record,
    // in list 0.
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}) {
        EXPECT_EQ(1, Relayed(0, okButton, message)) << std::hex << message;
        EXPECT_EQ(0, Relayed(1, okButton, message)) << "OK is not on the page";
        EXPECT_EQ(1, Relayed(1, list, message)) << std::hex << message;
        EXPECT_EQ(1, Relayed(0, list, message)) << "the page's controls are the frame's descendants too";
    }
    for (UINT message : {WM_LBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MOUSEWHEEL}) {
        EXPECT_EQ(0, Relayed(0, okButton, message)) << std::hex << message;
        EXPECT_EQ(0, Relayed(1, list, message)) << std::hex << message;
    }
    for (int tip = 0; tip < 2; ++tip) {
        for (const CRelayed& r : g_relayed[tip]) {
            EXPECT_NE(frame, r.hwnd) << "the dialog itself is not relayed";
        }
    }
}

TEST_F(SettingsDialogTest, TabSwitchesLeaveNoTooltipWindowsBehind)
{
    // Taken as a baseline, so tooltips the thread already has do not disturb the count: with 0
    // before, 3 are expected after.
    const int closed = CountThreadTooltips();
    ASSERT_NE(nullptr, Open());
    // The frame's, the page's and the tab control's own.
    const int opened = CountThreadTooltips();
    EXPECT_EQ(closed + 3, opened);
    // The handle is kept because the field is cleared on leaving the page. It shows that the
    // window was destroyed, not just forgotten.
    HWND firstPageTip = g_optionZenpan->tooltip.tipWindow;
    for (int round = 0; round < 4; ++round) {
        SwitchSettingsTab(1);
        EXPECT_FALSE(IsWindow(firstPageTip));
        EXPECT_EQ(nullptr, g_optionZenpan->tooltip.tipWindow);
        EXPECT_EQ(nullptr, g_optionZenpan->tooltip.hook);
        // The total stays the same because the page left gives up one tooltip and the page entered
        // makes one.
        EXPECT_EQ(opened, CountThreadTooltips()) << "round " << round << " on the each-point page";
        SwitchSettingsTab(0);
        EXPECT_NE(nullptr, g_optionZenpan->tooltip.tipWindow);
        EXPECT_NE(nullptr, g_optionZenpan->tooltip.hook);
        EXPECT_EQ(opened, CountThreadTooltips()) << "round " << round << " on the general page";
    }
}

TEST_F(SettingsDialogTest, EveryAttachWritesTheDebugText)
{
    PVOID handler = AddVectoredExceptionHandler(1, CatchDebugText);
    ASSERT_NE(nullptr, handler);
    g_debugTexts.clear();
    // Results are stored and checked only after the handler is removed: a failing ASSERT returns
    // at once and would leave the handler registered for later tests.
    const bool opened = Open() != nullptr;
    const int atOpening = CountAttachNotices();
    SwitchSettingsTab(1);
    const int onEachPoint = CountAttachNotices();
    SwitchSettingsTab(0);
    const int backOnGeneral = CountAttachNotices();
    // Creating and destroying a real window gives a handle that was valid and no longer is.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, g_hInstance, nullptr);
    DestroyWindow(gone);
    CTooltip spare;  // an attach that fails, on a window that is gone, still writes it
    spare.slot = 2;
    const bool attached = spare.Attach(gone);
    const int afterFailure = CountAttachNotices();
    RemoveVectoredExceptionHandler(handler);

    ASSERT_TRUE(opened);
    EXPECT_EQ(2, atOpening) << "the frame and the general page";
    EXPECT_GE(onEachPoint, atOpening);
    // The counts are running totals, so each step is compared with the one before: if the
    // each-point page brings 3, returning must give 4 and the failed attach 5.
    EXPECT_EQ(onEachPoint + 1, backOnGeneral);
    EXPECT_FALSE(attached);
    EXPECT_EQ(backOnGeneral + 1, afterFailure);
}
