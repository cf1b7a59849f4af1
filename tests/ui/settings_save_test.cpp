// The running panel saves the settings a moment after a change, coalesced, and never while a
// drag holds the mouse.
#include <gtest/gtest.h>
#include <string>
#include "settings/settings_saver.h"
#include "res/language.h"
#include "support/panel_fixture.h"

namespace {

class CSettingsSaveTest : public CPanelTest {
};

const char kStart[] = "[Kowrel]\r\nLoupe=1\r\nScale=100\r\n[VertexA]\r\nPointX=400\r\nPointY=400\r\n";

// Changes one after another are saved once, kSaveDelayMs after the last of them.
TEST_F(CSettingsSaveTest, ChangesInARowAreSavedOnceAfterTheLast)
{
    WriteTestIni(kStart);
    Start();
    const DWORD first = GetTickCount();
    DWORD last = first;
    for (int i = 0; i < 3; ++i) {
        last = GetTickCount();
        SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
        // The changes come half a second apart, well within the delay: the time is the case's own.
        PumpPanel([] { return false; }, 500);
    }
    EXPECT_EQ("1", IniValue("Kowrel", "Loupe")) << "saved before the delay";
    ASSERT_TRUE(PumpPanel([] { return IniValue("Kowrel", "Loupe") == "0"; }, kSaveDelayMs + 2000));
    const DWORD saved = GetTickCount();
    EXPECT_GE(saved - last + 100, static_cast<DWORD>(kSaveDelayMs)) << "saved before the delay after the last change";
    EXPECT_GE(saved - first, static_cast<DWORD>(kSaveDelayMs + 1000));
}

// While a marker is dragged the save waits, however long the drag; it follows its end.
TEST_F(CSettingsSaveTest, NoSaveWhileADragHoldsTheMouse)
{
    WriteTestIni(kStart);
    Start();
    HWND marker = g_view.vertex[0].hwnd;
    ASSERT_TRUE(marker);
    const POINT grip = MarkerBody(marker);
    CInputGuard guard;
    MoveCursor(grip.x, grip.y);
    PumpPanel([&] { return MouseSeenAt(grip.x, grip.y); }, 1000);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpPanel([marker] { return GetCapture() == marker; }, 2000));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_LOUPE, 0);
    for (int step = 1; step <= 5; ++step) {
        MoveCursor(grip.x + 4 * step, grip.y + 2 * step);
        ASSERT_TRUE(PumpPanel([&] { return g_view.vertex[0].pointX == 400 + 4 * step; }));
    }
    // Longer than the delay with the button held: nothing written.
    EXPECT_FALSE(PumpPanel([] { return IniValue("Kowrel", "Loupe") == "0"; }, kSaveDelayMs + 800));
    EXPECT_EQ("400", IniValue("VertexA", "PointX"));
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpPanel([] { return IniValue("Kowrel", "Loupe") == "0"; }, kSaveDelayMs + 2000));
    EXPECT_EQ("420", IniValue("VertexA", "PointX"));
    EXPECT_EQ("410", IniValue("VertexA", "PointY"));
}

// The reference value typed into the panel and the end of moving the panel are saved too.
TEST_F(CSettingsSaveTest, TheReferenceValueAndThePanelsPlaceAreSaved)
{
    WriteTestIni(kStart);
    Start();
    SetDlgItemTextW(g_hPanel, IDC_REFERENCE, L"250");
    EXPECT_TRUE(PumpPanel([] { return IniValue("Kowrel", "Scale") == "250"; }, kSaveDelayMs + 2000));
    SetWindowPos(g_hPanel, nullptr, 310, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(g_hPanel, WM_EXITSIZEMOVE, 0, 0);    // what the end of dragging its caption sends
    EXPECT_TRUE(PumpPanel([] { return IniValue("Frame Section", "IchiX") == "310"; }, kSaveDelayMs + 2000));
    EXPECT_EQ("220", IniValue("Frame Section", "IchiY"));
}

// The message the first failed save shows, one line per file with the system's reason, in the
// panel's language; after a move, where the settings and the results are kept from now on. A '%'
// in a path is no format.
TEST(SaveFailureText, NamesEveryFileWithItsReasonAndWhereThingsGo)
{
    const std::wstring denied = SystemErrorText(ERROR_ACCESS_DENIED);
    const std::wstring full = SystemErrorText(ERROR_DISK_FULL);
    ASSERT_FALSE(denied.empty());
    EXPECT_NE(L'\n', denied.back());
    CSaveFailure both = {};
    both.files = {L"C:\\Tools\\kowrel.ini", L"C:\\Users\\me\\AppData\\Roaming\\Kowrel\\kowrel.ini"};
    both.errors = {ERROR_ACCESS_DENIED, ERROR_DISK_FULL};
    EXPECT_EQ(L"設定を保存できません: C:\\Tools\\kowrel.ini（" + denied + L"）\n"
              L"設定を保存できません: C:\\Users\\me\\AppData\\Roaming\\Kowrel\\kowrel.ini（" + full + L"）",
              SaveFailureText(both));
    CSaveFailure moved = {};
    moved.files = {L"C:\\100%ls done\\kowrel.ini"};
    moved.errors = {ERROR_ACCESS_DENIED};
    moved.movedTo = L"C:\\Users\\me\\AppData\\Roaming\\Kowrel\\kowrel.ini";
    EXPECT_EQ(L"設定を保存できません: C:\\100%ls done\\kowrel.ini（" + denied + L"）\n\n"
              L"これからは設定と結果をここに保存します:\n"
              L"C:\\Users\\me\\AppData\\Roaming\\Kowrel\\kowrel.ini\n"
              L"C:\\Users\\me\\AppData\\Roaming\\Kowrel\\kowrel-results.csv",
              SaveFailureText(moved));
    SetLanguage(kLanguageEnglish);
    CSaveFailure unread = {};
    unread.files = {L"D:\\kowrel.ini"};
    unread.errors = {ERROR_SHARING_VIOLATION};
    unread.unread = true;
    const std::wstring text = SaveFailureText(unread);
    SetLanguage(kLanguageJapanese);
    EXPECT_EQ(0u, text.find(L"The settings file cannot be read: D:\\kowrel.ini (")) << testing::PrintToString(text);
    EXPECT_NE(std::wstring::npos, text.find(L"changes made from now on are not saved"));
}

} // namespace
