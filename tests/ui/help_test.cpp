// Help where a new user looks, with the real panel in both languages: every marker, the
// reference field and every control of the General page has a tooltip in the interface's
// language; the About box tells the version, what Kowrel does, its keys and the settings file;
// the About box and the settings dialog open beside the panel, not over its values.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/reference_tip.h"
#include "marker/marker_tips.h"
#include "marker/marker_window.h"
#include "options/general_page.h"
#include "options/settings_frame.h"
#include "res/language.h"
#include "settings/profile.h"
#include "support/panel_fixture.h"
#include "support/settings_owner.h"

namespace {

bool HasJapanese(const std::wstring& text)
{
    for (wchar_t c : text) {
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// The text of the tool for window `tool` in a tooltip window.
std::wstring ToolText(HWND tips, HWND owner, HWND tool)
{
    wchar_t text[512] = L"";
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
    return text;
}

bool ToolExists(HWND tips, HWND owner, HWND tool)
{
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    return SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != FALSE;
}

RECT WindowRectOf(HWND window)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

struct CHelpLanguage {
    const char* name;
    LANGID language;
    const wchar_t* drag;       // the word for dragging in the markers' tips
    const wchar_t* aboutName;
};

class HelpTest : public CPanelTest, public testing::WithParamInterface<CHelpLanguage> {
protected:
    void SetUp() override
    {
        before_ = CurrentLanguage();
        SetLanguage(GetParam().language);
        CPanelTest::SetUp();
    }
    void TearDown() override
    {
        if (g_hSettingsDlg) {
            PostMessageW(g_hSettingsDlg, WM_COMMAND, IDCANCEL, 0);
            PumpPanel([] { return g_hSettingsDlg == nullptr; });
        }
        CPanelTest::TearDown();
        SetLanguage(before_);
    }
    bool Japanese() const { return GetParam().language == kLanguageJapanese; }
    // The language the text must be in: Japanese ones have Japanese in them, English ones none.
    void ExpectInLanguage(const std::wstring& text) const
    {
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(Japanese(), HasJapanese(text)) << std::string(text.begin(), text.end());
    }
    LANGID before_ = 0;
};

} // namespace

TEST_P(HelpTest, EveryMarkerHasATipWithItsNameAndWhatTheMouseAndKeysDo)
{
    Start();
    HWND tips = MarkerTipWindow();
    ASSERT_TRUE(tips);
    for (int i = 0; i < kMarkerCount; ++i) {
        SCOPED_TRACE(i);
        const CTen& ten = *TenAt(i);
        ASSERT_TRUE(ten.hwnd);
        ASSERT_TRUE(ToolExists(tips, ten.hwnd, ten.hwnd));
        const std::wstring text = ToolText(tips, ten.hwnd, ten.hwnd);
        EXPECT_EQ(0u, text.find(ten.label)) << "begins with the marker's name";
        if (i <= kVertexC) {
            ExpectInLanguage(text);
            EXPECT_TRUE(Contains(text, GetParam().drag));
            EXPECT_TRUE(Contains(text, L"Shift"));
            EXPECT_TRUE(Contains(text, Japanese() ? L"矢印キー" : L"Arrow keys"));
        } else if (Japanese()) {
            EXPECT_TRUE(HasJapanese(text));
        } else {
            // An English centre's tip says what the point is, in words.
            EXPECT_FALSE(HasJapanese(text));
            EXPECT_TRUE(Contains(text, L"follows the vertices"));
        }
    }
    // The tip appears when the mouse rests on a marker.
    const POINT body = MarkerBody(g_view.vertex[0].hwnd);
    MoveCursor(body.x, body.y);
    MoveCursor(body.x + 1, body.y);
    EXPECT_TRUE(PumpPanel([&] { return IsWindowVisible(tips) != FALSE; }, 4000)) << "no tooltip shown";
    if (IsWindowVisible(tips)) {
        EXPECT_EQ(ToolText(tips, g_view.vertex[0].hwnd, g_view.vertex[0].hwnd), WindowText(tips));
    }
    MoveCursor(5, 5);
}

// A marker held still in the middle of a drag or a turn shows no tip over the picture; once
// released and rested on, it shows its tip again.
TEST_P(HelpTest, AMarkersTipStaysHiddenWhileItIsHeldAndShowsWhenItRestsAfterwards)
{
    Start();
    HWND tips = MarkerTipWindow();
    ASSERT_TRUE(tips);
    const struct {
        const char* name;
        DWORD down;
        DWORD up;
        int dragMode;
    } holds[] = {
        {"drag", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2},
        {"turn", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 1},
    };
    CTen& ten = g_view.vertex[0];
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        const POINT body = MarkerBody(ten.hwnd);
        const int startX = ten.pointX;
        // The mouse comes onto the marker and presses at once, as a quick grab does.
        MoveCursor(body.x, body.y);
        MoveCursor(body.x + 1, body.y);
        MouseButton(hold.down);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == hold.dragMode; }));
        for (int step = 1; step <= 5; ++step) {
            const POINT to = {body.x + 1 + 4 * step, body.y + 3 * step};
            MoveCursor(to.x, to.y);
            if (hold.dragMode == 2) {
                ASSERT_TRUE(PumpPanel([&] { return ten.pointX == startX + 4 * step; })) << step;
            } else {
                const int sector = TurnSector(to.x - ten.pointX, to.y - ten.pointY);
                ASSERT_TRUE(PumpPanel([&] { return ten.muki == sector; })) << step;
            }
        }
        // Resting well past the tip's delay with the button held.
        EXPECT_FALSE(PumpPanel([&] { return IsWindowVisible(tips) != FALSE; }, 2000)) << "a tip shown while held";
        MouseButton(hold.up);
        ASSERT_TRUE(PumpPanel([&] { return ten.dragMode == 0 && GetCapture() == nullptr; }));
        EXPECT_FALSE(IsWindowVisible(tips));
        const POINT rest = MarkerBody(ten.hwnd);
        MoveCursor(rest.x, rest.y);
        MoveCursor(rest.x + 1, rest.y);
        EXPECT_TRUE(PumpPanel([&] { return IsWindowVisible(tips) != FALSE; }, 4000)) << "no tip afterwards";
        if (IsWindowVisible(tips)) {
            EXPECT_EQ(ToolText(tips, ten.hwnd, ten.hwnd), WindowText(tips));
        }
        MoveCursor(5, 5);
        ASSERT_TRUE(PumpPanel([&] { return IsWindowVisible(tips) == FALSE; }, 4000));
    }
}

TEST_P(HelpTest, TheReferenceFieldAndItsArrowsHaveATip)
{
    Start();
    HWND tips = ReferenceTipWindow();
    ASSERT_TRUE(tips);
    for (int id : {IDC_REFERENCE, IDC_REFERENCE_SPIN}) {
        HWND control = GetDlgItem(g_hPanel, id);
        ASSERT_TRUE(ToolExists(tips, g_hPanel, control)) << id;
        const std::wstring text = ToolText(tips, g_hPanel, control);
        ExpectInLanguage(text);
        EXPECT_TRUE(Contains(text, Japanese() ? L"基準の長さ" : L"reference length")) << id;
    }
}

// As on the Points page, every control of the General page answers its tooltip's question.
TEST_P(HelpTest, EveryGeneralPageControlHasATip)
{
    Start();
    g_view.optionPage = 0;
    PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && SettingsPage() && g_optionZenpan; }));
    HWND page = SettingsPage();
    HWND tips = g_optionZenpan->tooltip.tipWindow;
    ASSERT_TRUE(tips);
    int asked = 0;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = L"";
        GetClassNameW(child, cls, 32);
        const LONG style = static_cast<LONG>(GetWindowLongPtrW(child, GWL_STYLE));
        const bool frame = _wcsicmp(cls, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX;
        if (_wcsicmp(cls, L"Static") == 0 || frame) {
            continue;
        }
        SCOPED_TRACE(GetDlgCtrlID(child));
        EXPECT_TRUE(ToolExists(tips, page, child));
        // What the tooltip asks the page when it shows the tip.
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = tips;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(child);
        info.hdr.code = TTN_GETDISPINFOW;
        info.uFlags = TTF_IDISHWND;
        SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_TRUE(info.lpszText);
        ExpectInLanguage(info.lpszText);
        ++asked;
    }
    EXPECT_GE(asked, 16);
}

// Alt+/ opens the About box beside the panel, in the interface language.
TEST_P(HelpTest, TheAboutBoxTellsWhatKowrelIsItsKeysAndTheSettingsFile)
{
    Start();
    struct CSeen {
        HWND about = nullptr;
        std::wstring version, line, keys, path;
        RECT rect = {0, 0, 0, 0};
    };
    static CSeen seen;
    seen = CSeen();
    static const wchar_t* caption;
    caption = GetParam().aboutName;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = FindWindowW(L"#32770", caption);
        if (found && IsWindowVisible(found)) {
            KillTimer(nullptr, id);
            seen.about = found;
            seen.version = ItemText(found, IDC_ABOUT_VERSION);
            seen.line = ItemText(found, IDC_ABOUT_LINE);
            seen.keys = ItemText(found, IDC_ABOUT_KEYS);
            seen.path = ItemText(found, IDC_ABOUT_PATH);
            GetWindowRect(found, &seen.rect);
            PostMessageW(found, WM_COMMAND, IDOK, 0);
        }
    });
    SetForegroundWindow(g_hPanel);
    PumpPanel([] { return GetForegroundWindow() == g_hPanel; }, 1000);
    Key(VK_MENU, true);
    PressKey(VK_OEM_2);    // '/'
    Key(VK_MENU, false);
    ASSERT_TRUE(PumpPanel([] { return seen.about != nullptr && !IsWindow(seen.about); }, 4000));
    EXPECT_TRUE(Contains(seen.version, L"1.1.2"));
    ExpectInLanguage(seen.line);
    ExpectInLanguage(seen.keys);
    for (const wchar_t* key : {L"Shift", L"Ctrl+C", L"F2", L"F3", L"Esc", L"Alt"}) {
        const std::wstring wanted = Japanese() && std::wstring(key) == L"Ctrl+C" ? L"Ctrl＋C" : key;
        EXPECT_TRUE(Contains(seen.keys, wanted.c_str())) << std::string(wanted.begin(), wanted.end());
    }
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    ASSERT_TRUE(GetIniPath(path.data(), path.size()));
    EXPECT_EQ(std::wstring(path.data()), seen.path);
    EXPECT_EQ(TestIniPath(), seen.path);
    // Beside the panel, on its monitor.
    EXPECT_FALSE(Overlap(seen.rect, WindowRectOf(g_hPanel)));
    EXPECT_EQ(MonitorFromWindow(g_hPanel, MONITOR_DEFAULTTONEAREST),
              MonitorFromRect(&seen.rect, MONITOR_DEFAULTTONEAREST));
}

TEST_P(HelpTest, TheSettingsDialogOpensBesideThePanel)
{
    Start();
    PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && IsWindowVisible(g_hSettingsDlg); }));
    const RECT dialog = WindowRectOf(g_hSettingsDlg);
    const RECT panel = WindowRectOf(g_hPanel);
    EXPECT_FALSE(Overlap(dialog, panel));
    // On the right of it, the tops in line: the panel's values stay in sight.
    EXPECT_GE(dialog.left, panel.right);
    EXPECT_EQ(panel.top, dialog.top);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpTest,
                         testing::Values(CHelpLanguage{"Japanese", kLanguageJapanese, L"ドラッグ", L"バージョン情報"},
                                         CHelpLanguage{"English", kLanguageEnglish, L"Drag", L"About Kowrel"}),
                         [](const testing::TestParamInfo<CHelpLanguage>& info) { return std::string(info.param.name); });
