// The running panel in English (its menu, labels, markers, About box, settings dialog and the
// caption of a frozen screen), and in Japanese with the Japanese menu.
#include <windows.h>
#include <string>
#include "res/language.h"
#include "support/panel_fixture.h"

namespace {

class EnglishPanelTest : public CPanelTest {
protected:
    void SetUp() override
    {
        SetLanguage(kLanguageEnglish);
        CPanelTest::SetUp();
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        SetLanguage(kLanguageJapanese);
    }
};

std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[64] = L"";
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

} // namespace

TEST_F(EnglishPanelTest, MenuLabelsAndMarkersAreEnglish)
{
    Start();
    HMENU menu = GetMenu(g_hPanel);
    ASSERT_TRUE(menu);
    EXPECT_EQ(L"&File", MenuText(menu, 0));
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(L"&Settings...", MenuText(popup, 0));
    EXPECT_EQ(L"&Copy\tCtrl+C", MenuText(popup, 1));
    EXPECT_EQ(L"E&xit", MenuText(popup, GetMenuItemCount(popup) - 1));
    EXPECT_EQ(L"&View", MenuText(menu, 1));
    EXPECT_EQ(L"&Blink\tF2", MenuText(GetSubMenu(menu, 1), 0));
    EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));
    EXPECT_EQ(L"Ref.", ItemText(g_hPanel, IDC_LABEL_FIRST + 9));
    EXPECT_EQ(L"AB", ItemText(g_hPanel, IDC_LABEL_FIRST));
    EXPECT_STREQ(L"A", g_view.vertex[0].label);
    EXPECT_STREQ(L"IA", g_view.excentre[0].label);
    EXPECT_STREQ(L"×", g_view.model[0].label);
}

TEST_F(EnglishPanelTest, AboutAndSettingsOpenInEnglishFromTheMenu)
{
    Start();
    static std::wstring okText;
    static HWND about;
    okText.clear();
    about = nullptr;
    // The About box runs its own loop: look for it from a timer inside that loop.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = FindWindowW(L"#32770", L"About Kowrel");
        if (found && IsWindowVisible(found)) {
            about = found;
            okText = ItemText(found, IDOK);
            KillTimer(nullptr, id);
            PostMessageW(found, WM_COMMAND, IDOK, 0);
        }
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_ABOUT, 0);
    ASSERT_TRUE(PumpPanel([] { return about != nullptr && !IsWindow(about); }, 4000));
    EXPECT_EQ(L"&OK", okText);

    PostMessageW(g_hPanel, WM_COMMAND, IDM_SETTINGS, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg != nullptr && IsWindowVisible(g_hSettingsDlg); }));
    EXPECT_EQ(L"Settings - Kowrel", WindowText(g_hSettingsDlg));
    EXPECT_EQ(L"&Apply", ItemText(g_hSettingsDlg, IDC_APPLY));
    PostMessageW(g_hSettingsDlg, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(PumpPanel([] { return g_hSettingsDlg == nullptr; }));
}

// Frozen, the English panel says so in its caption; the menu item shows its key.
TEST_F(EnglishPanelTest, TheFrozenScreenIsToldInEnglish)
{
    Start();
    EXPECT_EQ(L"&Freeze screen\tF3", MenuText(GetSubMenu(GetMenu(g_hPanel), 1), 1));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_EQ(L"Kowrel \u2013 frozen", WindowText(g_hPanel));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    EXPECT_EQ(L"Kowrel", WindowText(g_hPanel));
}

// The template names its menu without a language: the panel takes the one of its own language,
// whichever the system would pick.
TEST_F(CPanelTest, JapanesePanelHasTheJapaneseMenu)
{
    ASSERT_EQ(kLanguageJapanese, CurrentLanguage());
    Start();
    HMENU menu = GetMenu(g_hPanel);
    ASSERT_TRUE(menu);
    EXPECT_EQ(L"設定(&F)", MenuText(menu, 0));
    EXPECT_EQ(L"コピー(&C)\tCtrl+C", MenuText(GetSubMenu(menu, 0), 1));
    EXPECT_EQ(L"表示(&V)", MenuText(menu, 1));
    EXPECT_EQ(L"画面を止める(&Z)\tF3", MenuText(GetSubMenu(menu, 1), 1));
    EXPECT_EQ(L"位置を元に戻す(&O)", MenuText(GetSubMenu(menu, 1), 2));
    EXPECT_EQ(L"基準", ItemText(g_hPanel, IDC_LABEL_FIRST + 9));
}
