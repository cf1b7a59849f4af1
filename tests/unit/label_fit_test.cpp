// Every label, button and title of every dialog of the resources, in each language and at every
// monitor scale (100 % to 200 %), fits its control when drawn with the font it is drawn with; so do
// the choices of the combo boxes and the row list's texts. A scale is reached as on a real monitor
// change: the dialog's own handling of WM_DPICHANGED. The tests run under the proportional font
// mapped for "MS UI Gothic" and "MS Shell Dlg" and again under a monospaced one with wider Latin
// letters (tools/variant-test.sh mono, which names it in KOWREL_FONT_MAPPING).
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>
#include "core/dpi_scale.h"
#include "core/view.h"
#include "options/dpi_follow.h"
#include "options/settings_frame.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/dialog_template.h"
#include "support/label_measure.h"
#include "support/settings_owner.h"
#include "support/win_test.h"

namespace {

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

HWND CreateIn(LANGID language, int id, HWND parent)
{
    const auto* dialog = static_cast<const DLGTEMPLATE*>(FindLanguageResource(language, RT_DIALOG, id, nullptr));
    return dialog ? CreateDialogIndirectParamW(g_hInstance, dialog, parent, QuietProc, 0) : nullptr;
}

struct CCase {
    LANGID language;
    const char* name;
    int dpi;
};

const CCase kCases[] = {
    {kLanguageJapanese, "Japanese100", 96},  {kLanguageJapanese, "Japanese125", 120},
    {kLanguageJapanese, "Japanese150", 144}, {kLanguageJapanese, "Japanese175", 168},
    {kLanguageJapanese, "Japanese200", 192}, {kLanguageEnglish, "English100", 96},
    {kLanguageEnglish, "English125", 120},   {kLanguageEnglish, "English150", 144},
    {kLanguageEnglish, "English175", 168},   {kLanguageEnglish, "English200", 192},
};

std::string CaseName(const testing::TestParamInfo<CCase>& info)
{
    return info.param.name;
}

// A dialog of the templates without the program's procedure takes a scale the way the program's
// dialogs do (options/dpi_follow).
void ScaleQuietDialog(HWND dialog, int dpi)
{
    NoteDialogDpi(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    RECT suggested = {r.left, r.top, r.left + ScaleByDpi(r.right - r.left, dpi, kBaseDpi),
                      r.top + ScaleByDpi(r.bottom - r.top, dpi, kBaseDpi)};
    FollowDpiChange(dialog, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class LabelFit : public testing::TestWithParam<CCase> {};


BOOL CALLBACK TakeDialogId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name)) {
        reinterpret_cast<std::vector<int>*>(param)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    }
    return TRUE;
}

// Every dialog template of the program.
std::vector<int> DialogIds()
{
    std::vector<int> ids;
    EnumResourceNamesW(g_hInstance, RT_DIALOG, TakeDialogId, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

} // namespace

TEST_P(LabelFit, EveryLabelOfEveryDialogFitsItsControl)
{
    const LANGID language = GetParam().language;
    const int dpi = GetParam().dpi;
    HWND frame = CreateIn(language, IDD_SETTINGS, nullptr);
    ASSERT_TRUE(frame);
    if (dpi != kBaseDpi) {
        ScaleQuietDialog(frame, dpi);
    }
    const std::vector<int> ids = DialogIds();
    EXPECT_GE(ids.size(), 8u);
    for (int id : ids) {
        const bool page = (LoadDialogTemplate(id, language).style & WS_CHILD) != 0;
        HWND dialog = id == IDD_SETTINGS ? frame : CreateIn(language, id, page ? frame : nullptr);
        ASSERT_TRUE(dialog) << id;
        if (dpi != kBaseDpi && id != IDD_SETTINGS) {
            // A page goes with its frame: it is scaled with it, as one created before the move.
            ScaleQuietDialog(dialog, dpi);
        }
        const std::string what = "template " + std::to_string(id);
        EXPECT_FALSE(Labels(dialog).empty() && WindowText(dialog).empty()) << what;
        ExpectLabelsFit(dialog, what.c_str());
        if (!page) {
            ExpectCaptionFits(dialog, dpi, what.c_str());
        }
        if (dialog != frame) {
            DestroyWindow(dialog);
        }
    }
    DestroyWindow(frame);
}

// The mapping this run measures with is the one the run names: narrow and wide Latin letters take
// the same room in a monospaced font alone.
TEST(FontMapping, DialogsUseTheMappedFont)
{
    const char* mapped = getenv("KOWREL_FONT_MAPPING");
    HWND dialog = CreateIn(kLanguageEnglish, IDD_ABOUT, nullptr);
    ASSERT_TRUE(dialog);
    HWND line = GetDlgItem(dialog, IDC_ABOUT_LINE);
    const int narrow = TextWidth(line, L"iiiiiiiiii");
    const int wide = TextWidth(line, L"WWWWWWWWWW");
    DestroyWindow(dialog);
    std::cout << "mapping " << (mapped ? mapped : "(usual)") << ": ten i " << narrow << " px, ten W " << wide << " px"
              << std::endl;
    const bool monospaced = mapped && strcmp(mapped, "IPAGothic") == 0;
    EXPECT_EQ(monospaced, narrow == wide);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, LabelFit, testing::ValuesIn(kCases), CaseName);

namespace {

class ChoiceFit : public testing::TestWithParam<CCase> {
protected:
    void SetUp() override
    {
        SetLanguage(GetParam().language);
        ResetView();
        owner = CreateSettingsOwner();
    }
    void TearDown() override
    {
        DestroySettingsOwner(owner);
        PumpPending(20);
        ResetView();
        SetLanguage(kLanguageJapanese);
    }
    HWND owner = nullptr;
};

} // namespace

// The choices of the combo boxes, for every angle unit, and the row list's texts fit too.
TEST_P(ChoiceFit, ComboChoicesAndRowNamesFit)
{
    ASSERT_TRUE(owner);
    g_view.optionPage = 0;
    OpenSettings(owner);
    HWND page = SettingsPage();
    ASSERT_TRUE(page);
    if (GetParam().dpi != kBaseDpi) {
        MoveToScale(g_hSettingsDlg, GetParam().dpi);
    }
    const int combos[] = {IDC_DECIMAL_LENGTH, IDC_ANGLE_KIND, IDC_ANGLE_DECIMALS, IDC_DECIMAL_SQUARE,
                          IDC_DECIMAL_RADIUS};
    int measured = 0;
    for (int kind = 0; kind < 8; ++kind) {
        ChooseComboItem(page, IDC_ANGLE_KIND, kind);
        for (int id : combos) {
            HWND combo = GetDlgItem(page, id);
            RECT client;
            GetClientRect(combo, &client);
            // the drop-down button and the edges of the selection field
            const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 2 * 3;
            const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                const std::wstring text = ComboItemText(page, id, i);
                EXPECT_LE(TextWidth(combo, text), room) << "combo " << id << " item " << i;
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 8 * 4);

    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    RECT client;
    GetClientRect(list, &client);
    const int column = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    // the check box image before the text and the item's margins
    const int room = (column < client.right ? column : client.right) - GetSystemMetrics(SM_CXSMICON) - 2 * 6;
    const int items = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(kRowCount, items);
    for (int i = 0; i < items; ++i) {
        wchar_t text[64] = L"";
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_LE(TextWidth(list, text), room) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, ChoiceFit, testing::ValuesIn(kCases), CaseName);
