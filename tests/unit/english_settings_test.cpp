// The settings dialog in English: texts that the code puts in (tabs, tips, row list, combo boxes)
// come from the English resources, like the templates' own.
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "res/language.h"
#include "support/settings_fixture.h"

namespace {

// Opens the settings dialog with English chosen and compares its captions, tips, list rows and
// combo items with the expected words. The language has to be set before the base fixture's SetUp,
// and Japanese comes back after its TearDown, so that tests run later in the same process find the
// usual language. The test checks the frame, then the general page, then the points page. The
// helpers read the texts back through control messages.
class EnglishSettings : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        SetLanguage(kLanguageEnglish);
        SettingsDialogTest::SetUp();
    }
    void TearDown() override
    {
        SettingsDialogTest::TearDown();
        SetLanguage(kLanguageJapanese);
    }
};

std::wstring TabText(HWND tab, int index)
{
    wchar_t text[32] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    TabCtrl_GetItem(tab, index, &item);
    return text;
}

// What a tooltip asking window's WM_NOTIFY for a tool's text gets.
std::wstring TipText(HWND window, UINT_PTR tool)
{
    // For the frame's tabs the tool is the tab index; for controls on a page it is the control's
    // window handle.
    NMTTDISPINFOW info = {};
    info.hdr.hwndFrom = window;
    info.hdr.idFrom = tool;
    info.hdr.code = TTN_GETDISPINFOW;
    info.uFlags = TTF_IDISHWND;
    SendMessageW(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // A handler may point lpszText at its own string or fill szText. The struct starts zeroed, so
    // a null pointer means the answer, if there is one, is in szText.
    return info.lpszText ? info.lpszText : info.szText;
}

std::wstring ListText(HWND list, int index)
{
    wchar_t text[64] = L"";
    ListView_GetItemText(list, index, 0, text, 64);
    return text;
}

} // namespace

TEST_F(EnglishSettings, TabsTipsListAndChoicesAreEnglish)
{
    g_view.optionPage = 0;
    HWND frame = Open();
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"Settings - Kowrel", WindowText(frame));
    EXPECT_EQ(L"Cancel", ItemText(frame, IDCANCEL));
    HWND tab = GetDlgItem(frame, IDC_TAB);
    EXPECT_EQ(L"General", TabText(tab, 0));
    EXPECT_EQ(L"Points", TabText(tab, 1));
    EXPECT_EQ(L"General", TipText(frame, 0));
    EXPECT_EQ(L"Points", TipText(frame, 1));

    HWND page = SettingsPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"pixels", ItemText(page, IDC_UNIT_LABEL));
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    const wchar_t* const rows[kRowCount] = {
        L"AB", L"AC", L"BC", L"∠A", L"∠B", L"∠C", L"S: area", L"r: inradius", L"R: circumradius", L"Reference",
    };
    ASSERT_EQ(kRowCount, ListView_GetItemCount(list));
    for (int i = 0; i < kRowCount; ++i) {
        EXPECT_EQ(rows[i], ListText(list, i)) << i;
    }
    const wchar_t* const units[] = {
        L"Degrees", L"Deg-min", L"Deg-min-sec", L"Radians", L"Grads", L"Percent", L"Mils", L"Other",
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(units[i], ComboItemText(page, IDC_ANGLE_KIND, i)) << i;
    }
    // In English the items are bare digits, 0 to 5, without a counting word.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::to_wstring(i), ComboItemText(page, IDC_DECIMAL_LENGTH, i)) << i;
    }

    // Radians: the turn reads 2π, the decimals 1 to 7.
    ChooseComboItem(page, IDC_ANGLE_KIND, 3);
    EXPECT_EQ(L"2π", ItemText(page, IDC_CIRC));
    EXPECT_EQ(L"1", ComboItemText(page, IDC_ANGLE_DECIMALS, 0));

    SwitchSettingsTab(1);
    // The handle taken before the switch belongs to the general page, so the lookups below need a
    // fresh one.
    page = SettingsPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(L"Fill...", ItemText(page, IDC_COLOR_A));
    const struct { int control; const wchar_t* tip; } tips[] = {
        {IDC_COLOR_A, L"Fill color of A"}, {IDC_TEXT_C, L"Text color of C"},
        {IDC_COLOR_MODEL, L"Fill color of the reference markers"}, {IDC_TEXT_MODEL, L"Text color of ×"},
        {IDC_SHOW_C, L"Measure a triangle with three points"}, {IDC_SHOW_EX, L"Excenters IA, IB, IC"},
    };
    for (const auto& t : tips) {
        // The control's id is printed on failure, since the tips come from one loop.
        EXPECT_EQ(t.tip, TipText(page, reinterpret_cast<UINT_PTR>(GetDlgItem(page, t.control)))) << t.control;
    }
    // The swatches carry the English marker labels.
    ASSERT_TRUE(g_optionIndicate);
    EXPECT_STREQ(L"×", g_optionIndicate->pictures[0].label);
    EXPECT_STREQ(L"A", g_optionIndicate->pictures[1].label);
    Close();
}
