// Every label of every dialog, in each language, fits its control when drawn with the dialog's font.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "app/language.h"
#include "core/view.h"
#include "res/resource.h"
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

// The room a control gives its one line of text, or -1 for a control without a label.
int RoomFor(HWND control, const RECT& client, bool* noPrefix)
{
    const std::wstring cls = ClassOf(control);
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(control, GWL_STYLE));
    const int width = client.right - client.left;
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_RIGHT && type != SS_CENTER && type != SS_LEFTNOWORDWRAP) {
            return -1;
        }
        *noPrefix = (style & SS_NOPREFIX) != 0;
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
        const int room = RoomFor(child, client, &noPrefix);
        if (room < 0) {
            continue;
        }
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT r = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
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
};

class LabelFit : public testing::TestWithParam<CCase> {};

} // namespace

TEST_P(LabelFit, EveryLabelFitsItsControl)
{
    const LANGID language = GetParam().language;
    HWND frame = CreateIn(language, IDD_SETTINGS, nullptr);
    ASSERT_TRUE(frame);
    const int templates[] = {IDD_ABOUT, IDD_PANEL, IDD_SETTINGS, IDD_GENERAL, IDD_EACHPOINT};
    for (int id : templates) {
        const bool page = id == IDD_GENERAL || id == IDD_EACHPOINT;
        HWND dialog = id == IDD_SETTINGS ? frame : CreateIn(language, id, page ? frame : nullptr);
        ASSERT_TRUE(dialog) << id;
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

INSTANTIATE_TEST_SUITE_P(Languages, LabelFit,
                         testing::Values(CCase{kLanguageJapanese, "Japanese"}, CCase{kLanguageEnglish, "English"}),
                         [](const testing::TestParamInfo<CCase>& info) { return std::string(info.param.name); });
