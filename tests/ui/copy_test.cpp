// The copy command: what Ctrl+C on the panel, Ctrl+C on a clicked marker and the menu item put on
// the clipboard, a clipboard that another thread holds open, and Ctrl+C inside the settings dialog.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include "app/clipboard_copy.h"
#include "screen/clipboard.h"
#include "marker/visibility.h"
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/settings_owner.h"
#include "support/win_test.h"

namespace {

// The Unicode text on the clipboard, or "<none>". Wine's own clipboard service may have the
// clipboard open for a moment after a change: opening is tried again for a while.
std::wstring ClipboardUnicodeText()
{
    std::wstring text = L"<none>";
    if (!PumpPanel([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) {
        return L"<not opened>";
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data));
        if (chars) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Ctrl+C pressed on whatever has the keyboard.
void PressCtrlC()
{
    Key(VK_CONTROL, true);
    PressKey('C');
    Key(VK_CONTROL, false);
}

const wchar_t kBefore[] = L"before the copy";

// "REF" stands for the reference row's label in the language of the test.
const wchar_t kDefaultRows[] =
    L"AB\t135.00\r\nAC\t50.00\r\nBC\t143.96\r\n\u2220A\t90\r\n\u2220B\t20\r\n\u2220C\t70\r\nREF\t100\r\n"
    L"A\t100, 150\r\nB\t235, 150\r\nC\t100, 200\r\n";

// The reference row on top, then S, AB and the angle at A; AC, BC, the other angles, r and R are
// hidden, and so is VertexC.
const char kReorderedIni[] =
    "[Kowrel]\r\n"
    "ShowIchi0=9\r\nShowIchi1=6\r\nShowIchi2=0\r\nShowIchi3=3\r\nShowIchi4=1\r\nShowIchi5=2\r\n"
    "ShowIchi6=4\r\nShowIchi7=5\r\nShowIchi8=7\r\nShowIchi9=8\r\n"
    "ShowCheck0=1\r\nShowCheck1=0\r\nShowCheck2=0\r\nShowCheck3=1\r\nShowCheck4=0\r\nShowCheck5=0\r\n"
    "ShowCheck6=1\r\nShowCheck7=0\r\nShowCheck8=0\r\nShowCheck9=1\r\n"
    "Scale=250\r\n"
    "[VertexA]\r\nPointX=300\r\nPointY=400\r\n[VertexB]\r\nPointX=700\r\nPointY=100\r\n";
const wchar_t kReorderedRows[] =
    L"REF\t250\r\nS\t-\r\nAB\t1250.00\r\n\u2220A\t-\r\nA\t300, 400\r\nB\t700, 100\r\n";

std::wstring WithReferenceLabel(const wchar_t* text, const wchar_t* label)
{
    std::wstring out = text;
    out.replace(out.find(L"REF"), 3, label);
    return out;
}

class CopyTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        ASSERT_TRUE(PutTextOnClipboard(nullptr, kBefore));
        ASSERT_EQ(kBefore, ClipboardUnicodeText());
    }

    void StartWith(const char* ini)
    {
        if (ini) {
            WriteTestIni(ini);
        }
        Start();
    }

    void ActivatePanel()
    {
        SetForegroundWindow(g_hPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    }

    // Waits until the clipboard no longer holds the text put there before the test.
    std::wstring CopiedText()
    {
        std::wstring text;
        PumpPanel([&] {
            text = ClipboardUnicodeText();
            return text != kBefore;
        }, 3000);
        return text;
    }
};

struct CopyWay {
    const char* name;
    void (*act)();
};

struct CopyLanguage {
    const char* name;
    LANGID language;
    const wchar_t* referenceLabel;
};

// Each way of copying, in each language: the labels are those the panel shows.
class CopyWaysTest : public CopyTest, public testing::WithParamInterface<std::tuple<CopyWay, CopyLanguage>> {
protected:
    void SetUp() override
    {
        SetLanguage(std::get<1>(GetParam()).language);
        CopyTest::SetUp();
    }
    void TearDown() override
    {
        CopyTest::TearDown();
        SetLanguage(kLanguageJapanese);
    }

    void Copy() { std::get<0>(GetParam()).act(); }

    std::wstring Expected(const wchar_t* text) { return WithReferenceLabel(text, std::get<1>(GetParam()).referenceLabel); }
};

} // namespace

TEST_P(CopyWaysTest, DefaultRows)
{
    StartWith(nullptr);
    ActivatePanel();
    Copy();
    EXPECT_EQ(Expected(kDefaultRows), CopiedText());
}

TEST_P(CopyWaysTest, ReorderedRowsWithSomeHidden)
{
    StartWith(kReorderedIni);
    // VertexC hidden, as the each-point page's OK does it.
    g_view.vertex[2].show = false;
    ShowMarker(g_view.vertex[2], false, 0);
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    ActivatePanel();
    // The panel shows what the copy gives.
    EXPECT_EQ(L"-", Field(6));
    EXPECT_EQ(L"1250.00", Field(0));
    EXPECT_FALSE(IsWindowVisible(g_view.vertex[2].hwnd));
    Copy();
    EXPECT_EQ(Expected(kReorderedRows), CopiedText());
}

INSTANTIATE_TEST_SUITE_P(Ways, CopyWaysTest, testing::Combine(testing::Values(
    CopyWay{"CtrlCOnThePanel", [] { PressCtrlC(); }},
    CopyWay{"CtrlCOnAClickedMarker", [] {
        CTen& a = g_view.vertex[0];
        const POINT body = MarkerBody(a.hwnd);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpPanel([&] { return MarkerHasTheKeys(a.hwnd) && GetAsyncKeyState(VK_LBUTTON) >= 0; }));
        PressCtrlC();
    }},
    CopyWay{"MenuItem", [] {
        // Alt, then the menu's access keys: 設定(&F), コピー(&C). The menu runs its own loop: a
        // timer inside it ends the menu should it ever stay open.
        SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            EndMenu();
        });
        PressKey(VK_MENU);
        PressKey('F');
        PressKey('C');
    }}),
    testing::Values(CopyLanguage{"Japanese", kLanguageJapanese, L"\u57fa\u6e96"},
                    CopyLanguage{"English", kLanguageEnglish, L"Ref."})),
    [](const testing::TestParamInfo<std::tuple<CopyWay, CopyLanguage>>& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

TEST_F(CopyTest, TheMenuItemShowsItsKey)
{
    StartWith(nullptr);
    HMENU popup = GetSubMenu(GetMenu(g_hPanel), 0);
    wchar_t text[64] = L"";
    GetMenuStringW(popup, IDM_COPY, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(L"\u30b3\u30d4\u30fc(&C)\tCtrl+C", text);
}

namespace {

// Another thread that opens the clipboard and keeps it open until told to let go.
class CClipboardHolder {
public:
    CClipboardHolder()
        : opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          holdMs(INFINITE),
          thread(nullptr)
    {
    }
    virtual ~CClipboardHolder()
    {
        Release();
        CloseHandle(opened);
        CloseHandle(release);
    }

    // Opens the clipboard on the other thread; with holdMs it lets go by itself after that time.
    bool Hold(DWORD ms = INFINITE)
    {
        holdMs = ms;
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        return thread && WaitForSingleObject(opened, 3000) == WAIT_OBJECT_0;
    }
    void Release()
    {
        SetEvent(release);
        if (thread) {
            WaitForSingleObject(thread, 5000);
            CloseHandle(thread);
            thread = nullptr;
        }
    }

private:
    static DWORD WINAPI Run(void* self)
    {
        CClipboardHolder* h = static_cast<CClipboardHolder*>(self);
        if (!OpenClipboard(nullptr)) {
            return 1;
        }
        SetEvent(h->opened);
        WaitForSingleObject(h->release, h->holdMs == INFINITE ? 10000 : h->holdMs);
        CloseClipboard();
        return 0;
    }

    HANDLE opened;
    HANDLE release;
    DWORD holdMs;
    HANDLE thread;
};

} // namespace

TEST_F(CopyTest, AClipboardHeldOpenElsewhereFailsQuietlyAndThePanelGoesOn)
{
    StartWith(nullptr);
    ActivatePanel();
    CClipboardHolder holder;
    ASSERT_TRUE(holder.Hold());

    // The command gives up after its short retries instead of waiting for the clipboard.
    const DWORD start = GetTickCount();
    EXPECT_FALSE(CopyMeasurement(g_hPanel));
    EXPECT_LT(GetTickCount() - start, 2000u);

    // Ctrl+C meanwhile: the panel keeps handling its messages (a drag of A still moves the values).
    PressCtrlC();
    PumpPanel([] { return GetAsyncKeyState(VK_CONTROL) >= 0; });
    CTen& a = g_view.vertex[0];
    const POINT body = MarkerBody(a.hwnd);
    MoveCursor(body.x, body.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 2; }));
    MoveCursor(body.x + 35, body.y);
    EXPECT_TRUE(PumpPanel([] { return Field(0) == L"100.00"; })) << Field(0);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([&] { return a.dragMode == 0; }));

    // Nothing was put on the clipboard; once it is free, Ctrl+C copies the new figures.
    holder.Release();
    EXPECT_EQ(kBefore, ClipboardUnicodeText());
    ActivatePanel();
    PressCtrlC();
    const std::wstring copied = CopiedText();
    EXPECT_EQ(0u, copied.find(L"AB\t100.00\r\n")) << testing::PrintToString(copied);
    EXPECT_NE(std::wstring::npos, copied.find(L"A\t135, 150\r\n"));
}

TEST_F(CopyTest, AClipboardLetGoWithinTheRetriesIsUsed)
{
    StartWith(nullptr);
    CClipboardHolder holder;
    ASSERT_TRUE(holder.Hold(40));
    EXPECT_TRUE(CopyMeasurement(g_hPanel));
    holder.Release();
    EXPECT_EQ(WithReferenceLabel(kDefaultRows, L"\u57fa\u6e96"), ClipboardUnicodeText());
}

TEST_F(CopyTest, CtrlCInTheSettingsDialogCopiesTheFieldNotTheMeasurement)
{
    StartWith("[Kowrel]\r\nModelRadio=1\r\nUnit=250\r\n");
    PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg && SettingsPage(); }));
    HWND edit = GetDlgItem(SettingsPage(), IDC_UNIT);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(IsWindowEnabled(edit));
    ASSERT_EQ(L"250", WindowText(edit));
    SetForegroundWindow(g_hSettingsDlg);
    SendMessageW(g_hSettingsDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    ASSERT_TRUE(PumpPanel([edit] { return GetFocus() == edit && GetForegroundWindow() == g_hSettingsDlg; }));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PressCtrlC();
    EXPECT_EQ(L"250", CopiedText());
}
