// Every label, button and title of every dialog of the resources, in each language and at every
// monitor scale (100 % to 200 %), fits its control when drawn with the font it is drawn with; so do
// the choices of the combo boxes and the row list's texts. A scale is reached as on a real monitor
// change: the dialog's own handling of WM_DPICHANGED. The tests run under the proportional font
// mapped for "MS UI Gothic" and "MS Shell Dlg" and again under a monospaced one with wider Latin
// letters (tools/font-mapping-test.sh, which names it in KOWREL_FONT_MAPPING).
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

// The dialog moved onto a monitor of the scale: the rectangle the system would suggest.
void MoveToScale(HWND dialog, int dpi)
{
    RECT r;
    GetWindowRect(dialog, &r);
    RECT suggested = {r.left, r.top, r.left + ScaleByDpi(r.right - r.left, dpi, kBaseDpi),
                      r.top + ScaleByDpi(r.bottom - r.top, dpi, kBaseDpi)};
    SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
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

int TextWidth(HWND control, const std::wstring& text);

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

std::wstring FaceOf(HWND window)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return face;
}

// The font the window system draws captions in, at a scale.
HFONT CaptionFont(int dpi)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    metrics.lfCaptionFont.lfHeight = ScaleByDpi(metrics.lfCaptionFont.lfHeight, dpi, kBaseDpi);
    return CreateFontIndirectW(&metrics.lfCaptionFont);
}

// The caption's text and the room the title bar gives it: the window's width less its frame,
// its icon and its buttons, and the room of one more button, which a window manager may add.
void ExpectCaptionFits(HWND window, int dpi, const char* what)
{
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE));
    const std::wstring caption = WindowText(window);
    if ((style & WS_CAPTION) != WS_CAPTION || caption.empty()) {
        return;
    }
    RECT r;
    GetWindowRect(window, &r);
    const int button = ScaleByDpi(GetSystemMetrics(SM_CXSIZE), dpi, kBaseDpi);
    int buttons = 2;    // close, and the one more
    buttons += (style & WS_MINIMIZEBOX) ? 1 : 0;
    buttons += (style & WS_MAXIMIZEBOX) ? 1 : 0;
    const int frame = ScaleByDpi(GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER), dpi, kBaseDpi);
    const int icon = ScaleByDpi(GetSystemMetrics(SM_CXSMICON) + 2 * 4, dpi, kBaseDpi);
    const int room = (r.right - r.left) - 2 * frame - icon - buttons * button;
    HFONT font = CaptionFont(dpi);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    RECT text = {0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    DeleteObject(font);
    EXPECT_LE(text.right - text.left, room) << what << ": the title \"" << testing::PrintToString(caption) << "\"";
}

void ExpectLabelsFit(HWND dialog, const char* what)
{
    const std::vector<CLabel> labels = Labels(dialog);
    for (const CLabel& label : labels) {
        SCOPED_TRACE(testing::Message() << what << " control " << label.id << " " << testing::PrintToString(label.text)
                                        << " in " << testing::PrintToString(FaceOf(GetDlgItem(dialog, label.id))));
        EXPECT_LE(label.need, label.room) << "width of the label";
        EXPECT_LE(label.needHeight, label.roomHeight) << "height of the label";
    }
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
