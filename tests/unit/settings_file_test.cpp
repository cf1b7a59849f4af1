// Where the settings are saved and what a save leaves on the disk when it fails at any point.
#include <gtest/gtest.h>
#include <string>
#include <vector>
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
        SetFileAttributesW(TestIniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryW(Blocker().c_str());
        DeleteFileW(Blocker().c_str());
        DeleteFileW(UserIni().c_str());
        DeleteFileW((UserIni() + L".bak").c_str());
        ForgetSettingsFile();
    }
    std::wstring Blocker() const { return SaveTemporaryOf(TestIniPath()); }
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

// Both files failing (the seam fails every write): one report naming both with the reason, then
// no more tries.
TEST_F(SettingsFileTest, WhenNeitherFileCanBeWrittenItIsReportedOnceAndSavingStops)
{
    WriteTestIni(kOld);
    ProfileSettings(nullptr, true);
    g_view.scale = 999;
    const CSafeFileFault fault = {kSafeFileAtWrite, 1, false, 0};
    SetSafeFileFault(&fault);
    EXPECT_FALSE(ProfileSettings(nullptr, false));
    CSaveFailure failed = {};
    ASSERT_TRUE(TakeSaveFailure(&failed));
    EXPECT_EQ((std::vector<std::wstring>{TestIniPath(), UserIni()}), failed.files);
    EXPECT_EQ((std::vector<DWORD>{ERROR_DISK_FULL, ERROR_DISK_FULL}), failed.errors);
    EXPECT_EQ(L"", failed.movedTo);
    EXPECT_FALSE(TakeSaveFailure(&failed));
    SetSafeFileFault(nullptr);
    EXPECT_FALSE(ProfileSettings(nullptr, false)) << "saving stopped for this run";
    EXPECT_EQ(kOld, ReadTestIni());
    EXPECT_FALSE(GetFileAttributesW(UserIni().c_str()) != INVALID_FILE_ATTRIBUTES);
}

void MakeUserFolder()
{
    const std::wstring user = UserIni();
    const std::wstring kowrelFolder = user.substr(0, user.find_last_of(L'\\'));
    CreateDirectoryW(kowrelFolder.substr(0, kowrelFolder.find_last_of(L'\\')).c_str(), nullptr);
    CreateDirectoryW(kowrelFolder.c_str(), nullptr);
}

// Sets a file's last write time to now plus seconds.
void Touch(const std::wstring& path, int seconds)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(seconds) * 10000000LL);
    now.dwLowDateTime = t.LowPart;
    now.dwHighDateTime = t.HighPart;
    SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
}

std::wstring Chosen()
{
    ForgetSettingsFile();
    wchar_t path[MAX_PATH];
    return SettingsFilePath(path, MAX_PATH) ? std::wstring(path) : std::wstring(L"<none>");
}

// At start: a leftover of a killed save is removed; the user's file is used when it is the newer
// one, or when the file beside the program is read-only, and not otherwise.
TEST_F(SettingsFileTest, TheStartChoosesTheFileAndRemovesLeftovers)
{
    WriteTestIni(kOld);
    WriteFileReplacing(Blocker().c_str(), "half", 4);    // a leftover beside the file
    EXPECT_EQ(TestIniPath(), Chosen());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(Blocker().c_str()));

    const std::wstring user = UserIni();
    MakeUserFolder();
    ASSERT_TRUE(WriteFileReplacing(user.c_str(), "[Kowrel]\r\nScale=42\r\n", 20));
    Touch(user, -60);
    EXPECT_EQ(TestIniPath(), Chosen()) << "the file beside the program is the newer one";
    EXPECT_EQ(TestIniPath().substr(0, TestIniPath().find_last_of(L'\\') + 1), SettingsFolderInUse());
    // Read-only beside, the user's file older: the user's file, as a save beside would fail.
    ASSERT_TRUE(SetFileAttributesW(TestIniPath().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(user, Chosen());
    SetFileAttributesW(TestIniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    // The user's file newer (a save beside failed once): it is read, though beside could be written.
    Touch(user, 60);
    EXPECT_EQ(user, Chosen());
    EXPECT_EQ(user.substr(0, user.find_last_of(L'\\') + 1), SettingsFolderInUse());
    ProfileSettings(nullptr, true);
    EXPECT_EQ(42u, g_view.scale);
    // No file beside the program: the user's file.
    DeleteTestIni();
    Touch(user, -60);
    EXPECT_EQ(user, Chosen());
}

// A save beside the program that fails once (a folder took the temporary file's name, as a file
// held for a moment or a full disk would fail it) moves the settings to the user's own file; at the
// next start that one is newer and is read, though the folder beside the program takes files
// again: the settings made after the move are not lost to the older file.
TEST_F(SettingsFileTest, TheFallbackHoldsAtTheNextStart)
{
    WriteTestIni(kOld);
    ProfileSettings(nullptr, true);
    ASSERT_EQ(250u, g_view.scale);
    ASSERT_TRUE(CreateDirectoryW(Blocker().c_str(), nullptr));
    g_view.scale = 321;
    EXPECT_TRUE(ProfileSettings(nullptr, false));
    CSaveFailure failed = {};
    ASSERT_TRUE(TakeSaveFailure(&failed));
    EXPECT_EQ(std::vector<std::wstring>{TestIniPath()}, failed.files);
    ASSERT_EQ(1u, failed.errors.size());
    EXPECT_NE(static_cast<DWORD>(ERROR_SUCCESS), failed.errors[0]);
    EXPECT_EQ(UserIni(), failed.movedTo);
    EXPECT_EQ(UserIni().substr(0, UserIni().find_last_of(L'\\') + 1), SettingsFolderInUse()) << "the results follow";
    EXPECT_EQ(kOld, ReadTestIni());
    RemoveDirectoryW(Blocker().c_str());

    // The next start: the folder can be written again.
    ResetView();
    EXPECT_EQ(UserIni(), Chosen());
    ProfileSettings(nullptr, true);
    EXPECT_EQ(321u, g_view.scale);
    g_view.scale = 654;
    EXPECT_TRUE(ProfileSettings(nullptr, false));
    EXPECT_FALSE(TakeSaveFailure(&failed)) << "no second message";
    EXPECT_EQ(kOld, ReadTestIni());
    EXPECT_EQ(654u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, UserIni().c_str()));
    EXPECT_EQ(1u, GetPrivateProfileIntW(L"Kowrel", L"Mine", 0, UserIni().c_str())) << "started from the file read";
}

// An older user's file that this run did not read is kept as kowrel.ini.bak when a failed save
// beside the program writes the user's file anew.
TEST_F(SettingsFileTest, AnEarlierUsersFileIsKeptWhenTheFallbackReplacesIt)
{
    const std::wstring user = UserIni();
    MakeUserFolder();
    const char kEarlier[] = "[Calibrations]\r\nName1=only here\r\nMode1=1\r\nPixels1=100\r\nValue1=5\r\n";
    ASSERT_TRUE(WriteFileReplacing(user.c_str(), kEarlier, sizeof(kEarlier) - 1));
    Touch(user, -60);
    WriteTestIni(kOld);
    ProfileSettings(nullptr, true);
    ASSERT_TRUE(CreateDirectoryW(Blocker().c_str(), nullptr));
    EXPECT_TRUE(ProfileSettings(nullptr, false));
    RemoveDirectoryW(Blocker().c_str());
    EXPECT_EQ(kEarlier, ReadFileText(user + L".bak"));
    EXPECT_EQ(250u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, user.c_str()));
    DeleteFileW((user + L".bak").c_str());
}

// A settings file that cannot be read at start (another program holds it without sharing) is not
// hidden: nothing is saved in this run, into it or into the user's file, and the first save says
// so once.
TEST_F(SettingsFileTest, AFileUnreadAtStartIsNeitherReplacedNorHidden)
{
    WriteTestIni(kOld);
    HANDLE held = CreateFileW(TestIniPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ProfileSettings(nullptr, true);
    CloseHandle(held);
    EXPECT_EQ(100u, g_view.scale) << "the defaults";
    g_view.scale = 777;
    EXPECT_FALSE(ProfileSettings(nullptr, false));
    CSaveFailure failed = {};
    ASSERT_TRUE(TakeSaveFailure(&failed));
    EXPECT_TRUE(failed.unread);
    EXPECT_EQ(std::vector<std::wstring>{TestIniPath()}, failed.files);
    EXPECT_EQ(std::vector<DWORD>{ERROR_SHARING_VIOLATION}, failed.errors);
    EXPECT_EQ(kOld, ReadTestIni());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(UserIni().c_str()));
}

// The start writes nothing: no file is made, changed or deleted beside the program (a write probe
// there raised a Controlled Folder Access notice at every start from a protected folder).
TEST_F(SettingsFileTest, TheStartWritesNothing)
{
    WriteTestIni(kOld);
    MakeUserFolder();
    ASSERT_TRUE(WriteFileReplacing(UserIni().c_str(), "[Kowrel]\r\nScale=42\r\n", 20));
    Touch(UserIni(), -60);
    const std::wstring path = TestIniPath();
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    HANDLE watch = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, watch);
    std::vector<DWORD> buffer(16384);
    OVERLAPPED overlapped = {};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const DWORD changes = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                          FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_ATTRIBUTES;
    ASSERT_TRUE(ReadDirectoryChangesW(watch, buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE, changes,
                                      nullptr, &overlapped, nullptr));
    // A change that is the test's own shows that the watch sees changes.
    EXPECT_EQ(path, Chosen());
    ProfileSettings(nullptr, true);
    const std::wstring marker = path + L".seen";
    WriteFileReplacing(marker.c_str(), "x", 1);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(overlapped.hEvent, 5000));
    DWORD got = 0;
    GetOverlappedResult(watch, &overlapped, &got, FALSE);
    std::vector<std::wstring> touched;
    for (const BYTE* p = reinterpret_cast<const BYTE*>(buffer.data()); got > 0;) {
        const FILE_NOTIFY_INFORMATION* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(p);
        const std::wstring file(info->FileName, info->FileNameLength / sizeof(wchar_t));
        if (file.compare(0, name.size(), name) == 0 && file != name + L".seen" && file.find(L".seen") == std::wstring::npos) {
            touched.push_back(file);
        }
        if (info->NextEntryOffset == 0) {
            break;
        }
        p += info->NextEntryOffset;
    }
    CancelIo(watch);
    CloseHandle(overlapped.hEvent);
    CloseHandle(watch);
    DeleteFileW(marker.c_str());
    EXPECT_TRUE(touched.empty()) << testing::PrintToString(touched);
}

TEST(SettingsPlaceRules, ChoosesTheUsersFileOnlyWhenItMust)
{
    const struct {
        bool inTemp, userExists, userNewer, mayWrite, haveUser;
        int place;
    } cases[] = {
        {false, false, false, true, true, kSettingsBesideProgram},
        {false, true, false, true, true, kSettingsBesideProgram},     // beside is the newer one
        {false, true, true, true, true, kSettingsOfUser},             // a fallback of an earlier run
        {false, false, false, false, true, kSettingsBesideProgram},   // the first save finds out
        {false, true, false, false, true, kSettingsOfUser},           // read-only beside
        {true, false, false, true, true, kSettingsOfUser},
        {true, true, false, true, true, kSettingsOfUser},
        {true, true, true, false, false, kSettingsBesideProgram},     // no user's folder
        {false, true, true, false, false, kSettingsBesideProgram},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.place, ChooseSettingsPlace(c.inTemp, c.userExists, c.userNewer, c.mayWrite, c.haveUser))
            << c.inTemp << c.userExists << c.userNewer << c.mayWrite << c.haveUser;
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
