#include "app/value_tips.h"
#include <commctrl.h>
#include "core/uncertainty.h"
#include "core/view.h"
#include "marker/marker_tips.h"
#include "options/dpi_follow.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

HWND g_tip = nullptr;
HWND g_fields[kMeasurementTextCount] = {};
wchar_t g_tipText[512];

} // namespace

void InitValueTips(HWND panel)
{
    g_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr, g_hInstance,
                            nullptr);
    if (!g_tip) {
        return;
    }
    // Two lines: a width makes the tip break at the line feed (set at the panel's scale as the
    // tip shows).
    SendMessageW(g_tip, TTM_SETMAXTIPWIDTH, 0, TipWidthAt(DialogDpi(panel)));
    // No subclass: the fields are rewritten in every drag step, and a tooltip's subclass would
    // stand in the way of each of their messages. The message loop passes their mouse on.
    for (int row = 0; row < kMeasurementTextCount; ++row) {
        g_fields[row] = GetDlgItem(panel, IDC_VALUE_FIRST + row);
        TTTOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND;
        info.hwnd = panel;
        info.uId = reinterpret_cast<UINT_PTR>(g_fields[row]);
        info.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(g_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void RelayValueTipMouse(const MSG& msg)
{
    if (!IsTipMouse(msg.message) || !g_tip || !msg.hwnd) {
        return;
    }
    for (HWND field : g_fields) {
        if (field == msg.hwnd) {
            MSG relayed = msg;
            SendMessageW(g_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
            return;
        }
    }
}

HWND ValueTipWindow()
{
    return g_tip && IsWindow(g_tip) ? g_tip : nullptr;
}

std::wstring ValueTipText(int row)
{
    if (row < 0 || row >= kMeasurementTextCount) {
        return L"";
    }
    wchar_t what[256] = L"";
    LoadLanguageString(IDS_VALUE_TIP_FIRST + row, what, 256);
    double uncertainty[kMeasurementTextCount];
    ComputeUncertainty(MeasureInputNow(), uncertainty);
    wchar_t plus[kValueTextCapacity];
    FormatUncertainty(row, uncertainty[row], plus);
    std::wstring text = std::wstring(what) + L"\n\u00b1 " + plus;
    // Rows 3 to 5 are angles and get no unit, nor does a text starting with a minus sign. Row 6
    // gets a superscript two, so "mm" becomes "mm²".
    const bool angle = row >= 3 && row <= 5;
    if (!angle && plus[0] != L'-' && g_view.general.unitName[0]) {
        text += L' ';
        text += g_view.general.unitName;
        if (row == 6) {
            text += L'\u00b2';
        }
    }
    return text;
}

bool OnValueTipNotify(NMHDR* header)
{
    if (!g_tip || header->hwndFrom != g_tip || header->code != TTN_GETDISPINFOW) {
        return false;
    }
    NMTTDISPINFOW& info = *reinterpret_cast<NMTTDISPINFOW*>(header);
    HWND field = reinterpret_cast<HWND>(header->idFrom);
    const int row = GetDlgCtrlID(field) - IDC_VALUE_FIRST;
    SendMessageW(g_tip, TTM_SETMAXTIPWIDTH, 0, TipWidthAt(DialogDpi(field)));
    wcsncpy_s(g_tipText, 512, ValueTipText(row).c_str(), _TRUNCATE);
    info.lpszText = g_tipText;
    info.hinst = nullptr;
    return true;
}
