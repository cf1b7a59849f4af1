// Entry of every test program: the same program-wide set-up as kowrel.exe, then GoogleTest.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include "core/view.h"
#include "screen/monitor_list.h"
#include "res/language.h"
#include "res/resource.h"
#include "settings/settings_file.h"
#include "support/end_on_crash.h"
#include "support/skip_check.h"

namespace {

// Every test chooses the settings file afresh: a fallback one test caused stays in that test.
class CForgetSettingsFile : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ForgetSettingsFile(); }
    void OnTestEnd(const testing::TestInfo&) override { ForgetSettingsFile(); }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    EndTestsOnCrash();
    g_hInstance = GetModuleHandleW(nullptr);
    // Tests read the Japanese texts unless they choose a language themselves.
    SetLanguage(kLanguageJapanese);
    LoadLanguageString(IDS_PRODUCT_NAME, g_productName, 100);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    // The desktop, as the panel reads it at start-up before it places itself.
    ReadMonitors();
    testing::InitGoogleTest(&argc, argv);
    // The user's own settings folder of the tests is theirs alone, beside the test program.
    wchar_t folder[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        // build\unit_tests.exe: build\unit_tests-appdata
        std::wstring appData(folder);
        appData = appData.substr(0, appData.find_last_of(L'.')) + L"-appdata";
        UseRoamingFolderForTests(appData.c_str());
    }
    testing::UnitTest::GetInstance()->listeners().Append(new CForgetSettingsFile);
    return WithSkipsChecked(RUN_ALL_TESTS());
}
