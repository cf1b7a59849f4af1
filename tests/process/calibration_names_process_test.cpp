// Names and units in any language, through kowrel.exe itself: typed into its dialogs, saved,
// read back by five more starts of the program, each of which saves again, and equal every time;
// two names an ANSI file would make one stay two. The file left behind is UTF-16 LE with its
// byte-order mark, which the profile API of every Windows reads as Unicode.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

// The calibrations' names as the manage dialog of the running program lists them.
std::vector<std::wstring> ListedNames(const CProcess& run, HWND panel)
{
    PostMessageW(panel, WM_COMMAND, IDM_CALIBRATION_MANAGE, 0);
    HWND list = nullptr;
    HWND dialog = nullptr;
    std::vector<std::wstring> names;
    if (!WaitUntil([&] { return (dialog = FindDialogWith(run.pi.dwProcessId, IDC_CALIBRATION_LIST, &list)) != nullptr; }, 5000)) {
        return names;
    }
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring name(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&name[0]));
        name.resize(wcslen(name.c_str()));
        names.push_back(name);
    }
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    WaitUntil([&] { return !IsWindow(dialog); }, 5000);
    return names;
}

// "Save current calibration" with a name typed into its dialog.
bool SaveCalibrationAs(const CProcess& run, HWND panel, const std::wstring& name)
{
    PostMessageW(panel, WM_COMMAND, IDM_CALIBRATION_SAVE, 0);
    HWND edit = nullptr;
    HWND dialog = nullptr;
    if (!WaitUntil([&] { return (dialog = FindDialogWith(run.pi.dwProcessId, IDC_CALIBRATION_NAME, &edit)) != nullptr; }, 5000)) {
        return false;
    }
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return WaitUntil([&] { return !IsWindow(dialog); }, 5000);
}

std::string Utf8Of(const std::wstring& text)
{
    return Utf8(text);
}

} // namespace

TEST(CalibrationNamesProcess, NamesInFourScriptsComeBackAsWrittenAfterFiveRestarts)
{
    CUserFolder user(L"names-user");
    const std::wstring exe = FreshProgram(L"names");
    const std::wstring ini = IniOf(exe);
    // Written by another editor, in UTF-8 without a byte-order mark: a German name and the micro
    // sign, a Greek unit name.
    const std::wstring german = L"Objektiv 40\u00d7 Gr\u00f6\u00dfe \u00b5m";
    const std::wstring greekUnit = L"\u03bcm";
    PutBytes(ini, Utf8Of(L"[Kowrel]\r\nUnitName=" + greekUnit + L"\r\nLanguage=en\r\n[Calibrations]\r\nName1=" + german +
                         L"\r\nMode1=1\r\nPixels1=200\r\nValue1=50\r\nUnit1=\u00b5m\r\n"));
    // Japanese (two names an ANSI file would both make "??? new"), Greek, and emoji beyond the
    // first 65536 characters.
    const std::vector<std::wstring> typed = {L"\u76ee\u76db\u308a new", L"\u76ee\u76db\u308b new", L"\u03a6\u03b1\u03ba\u03cc\u03c2 \u00d740",
                                             L"\U0001F52C Probe \u2713"};
    std::vector<std::wstring> all = {german};
    all.insert(all.end(), typed.begin(), typed.end());

    CProcess first = Launch(exe);
    ASSERT_TRUE(first.started);
    HWND panel = WaitPanel(first);
    ASSERT_TRUE(panel);
    EXPECT_EQ(std::vector<std::wstring>{german}, ListedNames(first, panel));
    EXPECT_EQ(greekUnit, WindowText(GetDlgItem(panel, IDC_UNIT_NAME_SHOWN)));
    for (const std::wstring& name : typed) {
        ASSERT_TRUE(SaveCalibrationAs(first, panel, name)) << testing::PrintToString(name);
    }
    EXPECT_EQ(all, ListedNames(first, panel));
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(first));

    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        CProcess run = Launch(exe);
        ASSERT_TRUE(run.started);
        panel = WaitPanel(run);
        ASSERT_TRUE(panel);
        EXPECT_EQ(all, ListedNames(run, panel));
        EXPECT_EQ(greekUnit, WindowText(GetDlgItem(panel, IDC_UNIT_NAME_SHOWN)));
        // A save of this run: snapping switched.
        const std::wstring before = Value(ini, L"Kowrel", L"Snap");
        PostMessageW(panel, WM_COMMAND, IDM_SNAP, 0);
        EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"Kowrel", L"Snap") != before; }, 8000));
        PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(0u, Finish(run));
        if (HasFailure()) {
            break;
        }
    }

    // The bytes left behind: UTF-16 LE after its mark, no UTF-8 mark anywhere, and the profile
    // API (which reads such a file alike on Windows and under Wine) reads every name and unit back.
    const std::string bytes = ReadFileText(ini);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ("\xff\xfe", bytes.substr(0, 2));
    EXPECT_EQ(0u, bytes.size() % 2);
    const std::string text = IniTextAsUtf8(bytes);
    EXPECT_EQ(0u, text.find("[Kowrel]\r\n")) << "the first line is the first section's";
    EXPECT_EQ(std::string::npos, text.find("\xef\xbb\xbf"));
    for (size_t i = 0; i < all.size(); ++i) {
        wchar_t read[128] = L"";
        GetPrivateProfileStringW(L"Calibrations", (L"Name" + std::to_wstring(i + 1)).c_str(), L"", read, 128, ini.c_str());
        EXPECT_EQ(all[i], read) << i;
        GetPrivateProfileStringW(L"Calibrations", (L"Unit" + std::to_wstring(i + 1)).c_str(), L"", read, 128, ini.c_str());
        EXPECT_EQ(i == 0 ? std::wstring(L"\u00b5m") : greekUnit, read) << i;
    }
    wchar_t unit[32] = L"";
    GetPrivateProfileStringW(L"Kowrel", L"UnitName", L"", unit, 32, ini.c_str());
    EXPECT_EQ(greekUnit, unit);
}
