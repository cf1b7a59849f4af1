#include "options/settings_frame.h"
#include "res/language.h"
#include <commctrl.h>
#include "options/beside_panel.h"
#include "options/dpi_follow.h"
#include "core/view.h"
#include "options/each_point_page.h"
#include "options/general_page.h"
#include "res/resource.h"

namespace {

// String id of a tab's text by its item parameter; 0 for an unknown parameter.
UINT TabText(LPARAM param)
{
    switch (param) {
    case 0:
        return IDS_TAB_GENERAL;
    case 1:
        return IDS_TAB_EACHPOINT;
    default:
        return 0;
    }
}

// Creates the page of a tab index as a child of the frame; null for any other index.
HWND CreatePage(HWND frame, HWND tab, int index)
{
    const LPARAM param = reinterpret_cast<LPARAM>(tab);
    HWND page = nullptr;
    switch (index) {
    case 0:
        page = CreateLanguageDialog(IDD_GENERAL, frame, GeneralPageProc, param);
        break;
    case 1:
        page = CreateLanguageDialog(IDD_EACHPOINT, frame, EachPointPageProc, param);
        break;
    default:
        return nullptr;
    }
    if (page && TakeDialogScale(page, frame)) {
        // A tab chosen after the dialog moved to a monitor of another scale: the page at that
        // scale too, with what it draws itself (swatches, the list's column) drawn again.
        SendMessageW(page, WM_DPICHANGED_AFTERPARENT, 0, 0);
    }
    return page;
}

void InsertTab(HWND tab, int index)
{
    wchar_t text[80] = L"";
    LoadLanguageString(TabText(index), text, 80);
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.lParam = index;
    SendMessageW(tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void PostToOwner(HWND frame, WPARAM command)
{
    PostMessageW(GetWindow(frame, GW_OWNER), WM_COMMAND, command, 0);
}

void OnInitDialog(HWND frame, COptionDlg& record)
{
    HICON icon = static_cast<HICON>(LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, 16, 16,
                                               LR_DEFAULTCOLOR));
    if (icon) {
        SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    record.tooltip.Attach(frame);
    record.tabWindow = GetDlgItem(frame, IDC_TAB);
    InsertTab(record.tabWindow, 0);
    InsertTab(record.tabWindow, 1);
    record.selection = record.page;
    SendMessageW(record.tabWindow, TCM_SETCURSEL, record.selection, 0);
    record.pageWindow = CreatePage(frame, record.tabWindow, record.selection);
    HWND tips = reinterpret_cast<HWND>(SendMessageW(record.tabWindow, TCM_GETTOOLTIPS, 0, 0));
    if (tips) {
        SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 480);
        RECT margin = {1, 1, 1, 1};
        SendMessageW(tips, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    }
    EnableWindow(GetDlgItem(frame, IDC_APPLY), FALSE);
}

void OnTabChange(HWND frame, COptionDlg& record, HWND tab)
{
    if (record.pageWindow) {
        DestroyWindow(record.pageWindow);
        record.pageWindow = nullptr;
    }
    record.selection = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    record.pageWindow = CreatePage(frame, record.tabWindow, record.selection);
    record.page = record.selection;
    if (record.pageWindow) {
        InvalidateRect(record.pageWindow, nullptr, FALSE);
    }
}

// Tips of the tab control's own tooltip show the tab names; the frame's buttons have none.
void OnTipText(HWND frame, const COptionDlg& record, NMTTDISPINFOW& info)
{
    info.szText[0] = L'\0';
    info.lpszText = info.szText;
    HWND tool = reinterpret_cast<HWND>(info.hdr.idFrom);
    const int id = IsWindow(tool) && GetParent(tool) == frame ? GetDlgCtrlID(tool) : 0;
    if (id == IDOK || id == IDCANCEL || id == IDC_APPLY || id == IDC_TAB) {
        return;
    }
    TCITEMW item = {};
    item.mask = TCIF_PARAM;
    if (!SendMessageW(record.tabWindow, TCM_GETITEMW, info.hdr.idFrom, reinterpret_cast<LPARAM>(&item))) {
        return;
    }
    const UINT text = TabText(item.lParam);
    if (text) {
        LoadLanguageString(text, info.szText, 80);
    }
}

// OK and Cancel: the page stores its last edits as it goes; the panel then closes the frame.
void OnClose(HWND frame, COptionDlg& record, WPARAM command)
{
    record.tooltip.Detach();
    if (record.pageWindow) {
        DestroyWindow(record.pageWindow);
        record.pageWindow = nullptr;
    }
    PostToOwner(frame, command);
}

void OnApply(HWND frame, COptionDlg& record)
{
    if (record.page == 0 && record.pageWindow) {
        SendMessageW(record.pageWindow, WM_COMMAND, IDM_SETTINGS_APPLY, 0);
    }
    HWND apply = GetDlgItem(frame, IDC_APPLY);
    // A disabled button cannot keep the keyboard focus: hand it to OK rather than to nobody.
    if (GetFocus() == apply) {
        SendMessageW(frame, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(frame, IDOK)), TRUE);
    }
    EnableWindow(apply, FALSE);
    PostToOwner(frame, IDM_SETTINGS_APPLY);
}

void OnDestroy(HWND frame, COptionDlg& record)
{
    if (record.tooltip.hook || record.tooltip.tipWindow) {
        record.tooltip.Detach();
    }
    record.pageWindow = nullptr;
    HICON icon = reinterpret_cast<HICON>(SendMessageW(frame, WM_GETICON, ICON_SMALL, 0));
    if (icon) {
        DestroyIcon(icon);
    }
    if (g_hSettingsDlg == frame) {
        g_hSettingsDlg = nullptr;
    }
}

} // namespace

COptionDlg::COptionDlg() : page(0), selection(0), pageWindow(nullptr), tabWindow(nullptr)
{
    tooltip.slot = 0;
    g_tooltipSlot[0] = &tooltip;
}

COptionDlg::~COptionDlg()
{
}

void OpenSettings(HWND owner)
{
    if (!g_optionDlg) {
        g_optionDlg = new COptionDlg();
        g_optionDlg->page = g_view.optionPage;
        g_optionZenpan = new COptionZenpan();
        FillZenpan(*g_optionZenpan);
        g_optionIndicate = new COptionIndicate(g_view.makeIro);
        FillIndicate(*g_optionIndicate);
    }
    if (g_hSettingsDlg) {
        ShowWindow(g_hSettingsDlg, SW_SHOWNORMAL);
        InvalidateRect(g_hSettingsDlg, nullptr, TRUE);
        return;
    }
    HWND frame = CreateLanguageDialog(IDD_SETTINGS, owner, SettingsDlgProc, 0);
    g_hSettingsDlg = frame;
    if (frame) {
        // Beside the panel, so that its values and what Apply does to them stay in sight.
        MoveBesideOwner(frame, owner);
        ShowWindow(frame, SW_SHOW);
        UpdateWindow(frame);
    }
}

INT_PTR CALLBACK SettingsDlgProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!g_optionDlg) {
        return FALSE;
    }
    COptionDlg& record = *g_optionDlg;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(frame, record);
        NoteDialogDpi(frame);
        return TRUE;
    case WM_DPICHANGED:
        // Moved to a monitor of another scale: the suggested rectangle, the tabs, the page and fonts.
        FollowDpiChange(frame, wParam, lParam);
        if (record.pageWindow) {
            // The page redraws what it draws itself (the swatches) at the new scale.
            SendMessageW(record.pageWindow, WM_DPICHANGED_AFTERPARENT, 0, 0);
        }
        return TRUE;
    case WM_NOTIFY: {
        NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.code == TCN_SELCHANGE && header.hwndFrom == record.tabWindow) {
            OnTabChange(frame, record, header.hwndFrom);
            return TRUE;
        }
        if (header.code == TTN_GETDISPINFOW) {
            OnTipText(frame, record, *reinterpret_cast<NMTTDISPINFOW*>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            OnClose(frame, record, IDM_SETTINGS_OK);
            return TRUE;
        case IDCANCEL:
            OnClose(frame, record, IDM_SETTINGS_CANCEL);
            return TRUE;
        case IDC_APPLY:
            OnApply(frame, record);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_APP_PAGE_CHANGED:
        EnableWindow(GetDlgItem(frame, IDC_APPLY), TRUE);
        return TRUE;
    case WM_SYSCOLORCHANGE:
        if ((record.page == 0 || record.page == 1) && record.pageWindow) {
            PostMessageW(record.pageWindow, WM_SYSCOLORCHANGE, 0, 0);
        }
        return TRUE;
    case WM_DESTROY:
        ForgetDialogDpi(frame);
        OnDestroy(frame, record);
        return TRUE;
    default:
        return FALSE;
    }
}
