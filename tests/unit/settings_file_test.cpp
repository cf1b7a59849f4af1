// Where the settings are saved and what a save leaves on the disk when it fails at any point.
#include <gtest/gtest.h>
#include <string>
#include "core/view.h"
#include "profile_test_support.h"
#include "settings/profile.h"
#include "settings/safe_file.h"
#include "settings/settings_file.h"
#include "support/win_test.h"

namespace {

std::wstring UserIni()
{
    wchar_t path[MAX_PATH];
    return UserSettingsPath(path, MAX_PATH) ? std::wstring(path) : std::wstring();
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clean();
        ResetView();
    }
    void TearDown() override
    {
        SetSafeFileFault(nullptr);
        Clean();
        ResetView();
    }
    void Clean()
    {
        DeleteTestIni();
        RemoveDirectoryW(Blocker().c_str());
        DeleteFileW(Blocker().c_str());
        DeleteFileW(UserIni().c_str());
        ForgetSettingsFile();
    }
    std::wstring Blocker() const { return TestIniPath() + L".tmp-kowrel"; }
};

const char kOld[] = "; by hand\r\n[Kowrel]\r\nScale=250\r\nMine=1\r\n[VertexA]\r\nPointX=300\r\n[Notes]\r\nx=y\r\n";

// Every write of a full save made to fail, or to stop as a kill would, in turn: the file is the
// old one byte for byte each time, and the save without a fault gives the new one.
TEST_F(SettingsFileTest, AFaultAtEveryWriteOfAFullSaveKeepsTheOldFile)
{
    HWND panel = CreateTestPanel();
    ASSERT_TRUE(panel);
    WriteTestIni(kOld);
    ProfileSettingsAt(panel, true, TestIniPath().c_str());
    g_view.scale = 321;
    g_view.vertex[0].pointX = 444;
    // Small pieces: a full save takes dozens of writes.
    CSafeFileFault pieces = {kSafeFileNoFault, 0, false, 48};
    SetSafeFileFault(&pieces);
    ASSERT_TRUE(ProfileSettingsAt(panel, false, TestIniPath().c_str()));
    const std::string fresh = ReadTestIni();
    const int writes = SafeFileWriteCount();
    ASSERT_GT(writes, 20);
    EXPECT_EQ(0u, fresh.find("; by hand\r\n[Kowrel]\r\nScale=321\r\nMine=1\r\n")) << fresh;
    for (const bool stop : {false, true}) {
        for (int n = 1; n <= writes + 2; ++n) {
            SCOPED_TRACE(testing::Message() << (stop ? "stopped" : "failed") << " at " << n);
            WriteTestIni(kOld);
            CSafeFileFault fault = {kSafeFileAtWrite, n, stop, 48};
            if (n == writes + 1) {
                fault.point = kSafeFileAtFlush;
            } else if (n == writes + 2) {
                fault.point = kSafeFileAtSwap;
            }
            SetSafeFileFault(&fault);
            EXPECT_FALSE(ProfileSettingsAt(panel, false, TestIniPath().c_str()));
            EXPECT_EQ(kOld, ReadTestIni());
            RemoveReplacingLeftover(TestIniPath().c_str());
        }
    }
    SetSafeFileFault(&pieces);
    WriteTestIni(kOld);
    EXPECT_TRUE(ProfileSettingsAt(panel, false, TestIniPath().c_str()));
    EXPECT_EQ(fresh, ReadTestIni());
    DestroyWindow(panel);
}

// A file another program holds without sharing its reading is not replaced by a file built
// without its contents.
TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNotReplaced)
{
    WriteTestIni(kOld);
    HANDLE held = CreateFileW(TestIniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(ProfileSettingsAt(nullptr, false, TestIniPath().c_str()));
    CloseHandle(held);
    EXPECT_EQ(kOld, ReadTestIni());
}

// Both files failing (the seam fails every write): one report naming both, then no more tries.
TEST_F(SettingsFileTest, WhenNeitherFileCanBeWrittenItIsReportedOnceAndSavingStops)
{
    WriteTestIni(kOld);
    ProfileSettings(nullptr, true);
    g_view.scale = 999;
    const CSafeFileFault fault = {kSafeFileAtWrite, 1, false, 0};
    SetSafeFileFault(&fault);
    EXPECT_FALSE(ProfileSettings(nullptr, false));
    std::wstring failed;
    ASSERT_TRUE(TakeSaveFailure(&failed));
    EXPECT_EQ(TestIniPath() + L"\n" + UserIni(), failed);
    EXPECT_FALSE(TakeSaveFailure(&failed));
    SetSafeFileFault(nullptr);
    EXPECT_FALSE(ProfileSettings(nullptr, false)) << "saving stopped for this run";
    EXPECT_EQ(kOld, ReadTestIni());
    EXPECT_FALSE(GetFileAttributesW(UserIni().c_str()) != INVALID_FILE_ATTRIBUTES);
}

// At start: a leftover of a killed save is removed; the user's file is read when it exists and
// the file beside the program cannot be written, and not otherwise.
TEST_F(SettingsFileTest, TheStartChoosesTheFileAndRemovesLeftovers)
{
    WriteTestIni(kOld);
    WriteFileReplacing(Blocker().c_str(), "half", 4);    // a leftover beside the file
    ForgetSettingsFile();
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SettingsFilePath(path, MAX_PATH));
    EXPECT_EQ(TestIniPath(), path);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Blocker().c_str()));

    // The user's file exists, and the folder beside the program takes no file.
    const std::wstring user = UserIni();
    const std::wstring kowrelFolder = user.substr(0, user.find_last_of(L'\\'));
    CreateDirectoryW(kowrelFolder.substr(0, kowrelFolder.find_last_of(L'\\')).c_str(), nullptr);
    CreateDirectoryW(kowrelFolder.c_str(), nullptr);
    ASSERT_TRUE(WriteFileReplacing(user.c_str(), "[Kowrel]\r\nScale=42\r\n", 20));
    ForgetSettingsFile();
    ASSERT_TRUE(SettingsFilePath(path, MAX_PATH));
    EXPECT_EQ(TestIniPath(), path) << "the file beside the program can be written: it is used";
    ASSERT_TRUE(CreateDirectoryW(Blocker().c_str(), nullptr));
    ForgetSettingsFile();
    ASSERT_TRUE(SettingsFilePath(path, MAX_PATH));
    EXPECT_EQ(user, path);
    ProfileSettings(nullptr, true);
    EXPECT_EQ(42u, g_view.scale);
}

TEST(SettingsPlaceRules, ChoosesTheUsersFileOnlyWhenItMust)
{
    const struct {
        bool inTemp, besideWritable, userExists, haveUser;
        int place;
    } cases[] = {
        {false, true, false, true, kSettingsBesideProgram},
        {false, true, true, true, kSettingsBesideProgram},
        {false, false, false, true, kSettingsBesideProgram},    // the first save finds out
        {false, false, true, true, kSettingsOfUser},
        {true, true, false, true, kSettingsOfUser},
        {true, true, true, true, kSettingsOfUser},
        {true, false, true, false, kSettingsBesideProgram},     // no APPDATA
        {false, false, true, false, kSettingsBesideProgram},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.place, ChooseSettingsPlace(c.inTemp, c.besideWritable, c.userExists, c.haveUser))
            << c.inTemp << c.besideWritable << c.userExists << c.haveUser;
    }
}

TEST(SettingsPlaceRules, APathIsInAFolderOnlyBelowIt)
{
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
        bool inside;
    } cases[] = {
        {L"C:\\Users\\me\\AppData\\Local\\Temp\\Temp1_k.zip\\kowrel.ini", L"C:\\Users\\me\\AppData\\Local\\Temp\\", true},
        {L"C:\\Users\\me\\AppData\\Local\\Temp\\kowrel.ini", L"c:\\users\\ME\\appdata\\local\\temp", true},
        {L"C:\\Users\\me\\AppData\\Local\\Temp2\\kowrel.ini", L"C:\\Users\\me\\AppData\\Local\\Temp", false},
        {L"C:\\Users\\me\\AppData\\Local\\Temp", L"C:\\Users\\me\\AppData\\Local\\Temp\\", false},
        {L"D:\\Tools\\kowrel.ini", L"C:\\Users\\me\\AppData\\Local\\Temp\\", false},
        {L"D:\\Tools\\kowrel.ini", L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.inside, IsInFolder(c.path, c.folder)) << testing::PrintToString(std::wstring(c.path));
    }
}

} // namespace
