// Every label of every dialog, in each language and at every monitor scale (100 % to 200 %), fits
// its control when drawn with the dialog's font; so do the choices of the combo boxes and the row
// list's texts. A scale is reached as on a real monitor change: the dialog's own handling of
// WM_DPICHANGED.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/dpi_scale.h"
#include "core/view.h"
#include "options/dpi_follow.h"
#include "options/settings_frame.h"
#include "res/language.h"
#include "res/resource.h"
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

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

struct CLabel {
    int id;
    std::wstring text;
    int need;    // pixels the text takes
    int room;    // pixels the control gives it
    int needHeight;
    int roomHeight;
};

// The room a control gives its one line of text, or -1 for a control without a label. A left
// aligned static of several lines (wrap) breaks its text into the lines its width holds.
int RoomFor(HWND control, const RECT& client, bool* noPrefix, bool* wrap)
{
    *wrap = false;
    const std::wstring cls = ClassOf(control);
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(control, GWL_STYLE));
    const int width = client.right - client.left;
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_RIGHT && type != SS_CENTER && type != SS_LEFTNOWORDWRAP) {
            return -1;
        }
        *noPrefix = (style & SS_NOPREFIX) != 0;
        *wrap = type == SS_LEFT;
        return width;
    }
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        *noPrefix = false;
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // the raised edge and the focus rectangle on each side
            return width - 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            // the box or circle and the gap before the text
            return width - (GetSystemMetrics(SM_CXMENUCHECK) + 4);
        case BS_GROUPBOX:
            // the frame's corner and a gap on each side of the caption
            return width - 2 * 8;
        default:
            return -1;
        }
    }
    return -1;
}

std::vector<CLabel> Labels(HWND dialog)
{
    std::vector<CLabel> labels;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowText(child);
        if (text.empty()) {
            continue;
        }
        RECT client;
        GetClientRect(child, &client);
        bool noPrefix = false;
        bool wrap = false;
        const int room = RoomFor(child, client, &noPrefix, &wrap);
        if (room < 0) {
            continue;
        }
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT r = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
        const int lineHeight = r.bottom - r.top;
        if (wrap && (text.find(L'\n') != std::wstring::npos || client.bottom >= 2 * lineHeight)) {
            // Lines broken at the control's width, as the static draws them: no word may stick
            // out, and every line must be within the control's height.
            r = {0, 0, room, 0};
            DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | (noPrefix ? DT_NOPREFIX : 0));
        }
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        labels.push_back({GetDlgCtrlID(child), text, r.right - r.left, room, r.bottom - r.top,
                          client.bottom - client.top});
    }
    return labels;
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

} // namespace

TEST_P(LabelFit, EveryLabelFitsItsControl)
{
    const LANGID language = GetParam().language;
    HWND frame = CreateIn(language, IDD_SETTINGS, nullptr);
    ASSERT_TRUE(frame);
    const int templates[] = {IDD_ABOUT, IDD_PANEL, IDD_SETTINGS, IDD_GENERAL, IDD_EACHPOINT};
    const int dpi = GetParam().dpi;
    if (dpi != kBaseDpi) {
        ScaleQuietDialog(frame, dpi);
    }
    for (int id : templates) {
        const bool page = id == IDD_GENERAL || id == IDD_EACHPOINT;
        HWND dialog = id == IDD_SETTINGS ? frame : CreateIn(language, id, page ? frame : nullptr);
        ASSERT_TRUE(dialog) << id;
        if (dpi != kBaseDpi && id != IDD_SETTINGS) {
            // A page goes with its frame: it is scaled with it, as one created before the move.
            ScaleQuietDialog(dialog, dpi);
        }
        const std::vector<CLabel> labels = Labels(dialog);
        EXPECT_FALSE(labels.empty()) << id;
        for (const CLabel& label : labels) {
            SCOPED_TRACE(testing::Message() << "template " << id << " control " << label.id);
            EXPECT_LE(label.need, label.room) << "width of the label";
            EXPECT_LE(label.needHeight, label.roomHeight) << "height of the label";
        }
        if (dialog != frame) {
            DestroyWindow(dialog);
        }
    }
    DestroyWindow(frame);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, LabelFit, testing::ValuesIn(kCases), CaseName);

namespace {

int TextWidth(HWND control, const std::wstring& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return r.right - r.left;
}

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
