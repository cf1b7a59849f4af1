// Saves on a disk that fills up, made to happen on a small file system of its own
// (tools/full-disk-test.sh mounts it and runs these tests as full_disk_tests).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/view.h"
#include "settings/profile.h"
#include "settings/safe_file.h"
#include "support/win_test.h"

namespace {

class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = L"";
        if (GetEnvironmentVariableW(L"KOWREL_FULL_DISK", folder, MAX_PATH) == 0) {
            GTEST_SKIP() << "run as full_disk_tests, on a small file system of its own";
        }
        ini_ = std::wstring(folder) + L"\\kowrel.ini";
        filler_ = std::wstring(folder) + L"\\filler";
        ResetView();
    }
    void TearDown() override
    {
        DeleteFileW(filler_.c_str());
        DeleteFileW(ini_.c_str());
        DeleteFileW(SaveTemporaryOf(ini_).c_str());
        ResetView();
    }

    // Fills the disk up, then gives back free bytes (in whole pages of the file system).
    void FillLeaving(DWORD free)
    {
        HANDLE file = CreateFileW(filler_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        const std::vector<char> block(4096, 'x');
        DWORD written = 0;
        while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) && written == block.size()) {
        }
        LARGE_INTEGER size;
        GetFileSizeEx(file, &size);
        size.QuadPart -= free;
        SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    }

    std::wstring ini_;
    std::wstring filler_;
};

// The file was written before the disk filled up; then neither a save of more bytes than are
// free nor one with no byte free changes it, and none leaves a temporary file. With room again,
// the save goes through.
TEST_F(FullDisk, ASaveThatDoesNotFitKeepsTheOldFile)
{
    std::string old = "; notes kept by hand\r\n[Kowrel]\r\nMakeIro0=16777215\r\nScale=100\r\n[Notes]\r\n";
    while (old.size() < 6000) {
        old += "line=a note of the user, several kilobytes of them\r\n";
    }
    ASSERT_TRUE(WriteFileReplacing(ini_.c_str(), old.data(), old.size()));
    const std::string bigger = old + std::string(12000, ';') + "\r\n";
    for (const DWORD free : {8192u, 4096u, 0u}) {
        SCOPED_TRACE(testing::Message() << free << " bytes free");
        FillLeaving(free);
        EXPECT_FALSE(WriteFileReplacing(ini_.c_str(), bigger.data(), bigger.size()));
        EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), GetLastError()) << "the disk itself said no";
        EXPECT_EQ(old, ReadFileText(ini_));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(SaveTemporaryOf(ini_).c_str()));
        DeleteFileW(filler_.c_str());
    }
    // A whole settings save with no byte free.
    FillLeaving(0);
    g_view.scale = 321;
    EXPECT_FALSE(ProfileSettingsAt(nullptr, false, ini_.c_str()));
    EXPECT_EQ(old, ReadFileText(ini_));
    DeleteFileW(filler_.c_str());
    EXPECT_TRUE(ProfileSettingsAt(nullptr, false, ini_.c_str()));
    EXPECT_EQ(321u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, ini_.c_str()));
    EXPECT_EQ(16777215u, GetPrivateProfileIntW(L"Kowrel", L"MakeIro0", 0, ini_.c_str()));
    EXPECT_NE(std::string::npos, IniTextAsUtf8(ReadFileText(ini_)).find("line=a note of the user"));
}

} // namespace
