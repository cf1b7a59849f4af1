// Entry of every test program: the same program-wide set-up as kowrel.exe, then GoogleTest.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include "core/view.h"
#include "screen/monitor_list.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/end_on_crash.h"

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
    return RUN_ALL_TESTS();
}
