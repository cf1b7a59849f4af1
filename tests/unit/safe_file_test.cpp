// The all-or-nothing writer: after any fault at any point of a save the target is byte for byte
// the old file or the new one.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "settings/safe_file.h"
#include "support/win_test.h"

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        folder_ = std::wstring(temp) + L"kowrel-safe-file-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        target_ = folder_ + L"\\kowrel.ini";
        temporary_ = target_ + L".tmp-kowrel";
        Clean();
    }

    void TearDown() override
    {
        SetSafeFileFault(nullptr);
        Clean();
        RemoveDirectoryW(folder_.c_str());
    }

    void Clean()
    {
        SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(target_.c_str());
        RemoveDirectoryW(target_.c_str());
        DeleteFileW(temporary_.c_str());
        RemoveDirectoryW(temporary_.c_str());
    }

    void Put(const std::string& bytes)
    {
        ASSERT_TRUE(WriteFileReplacing(target_.c_str(), bytes.data(), bytes.size()));
    }

    bool Exists(const std::wstring& path) const
    {
        return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring folder_;
    std::wstring target_;
    std::wstring temporary_;
};

const std::string kOld = "[Kowrel]\r\nScale=100\r\n; the old file\r\n";
const std::string kNew = "[Kowrel]\r\nScale=250\r\nMakeIro0=16777215\r\n; the new file, longer than the old\r\n";

TEST_F(SafeFileTest, WritesTheWholeDataAndLeavesNoTemporaryFile)
{
    Put(kOld);
    EXPECT_EQ(kOld, ReadFileText(target_));
    Put(kNew);
    EXPECT_EQ(kNew, ReadFileText(target_));
    EXPECT_FALSE(Exists(temporary_));
    Put("");
    EXPECT_EQ("", ReadFileText(target_));
    EXPECT_EQ(0, SafeFileWriteCount());
}

// Every write of a save in pieces, every flush and swap, failing or stopping (a kill): the target
// is the old file, and only a stop leaves a temporary file, which the clean-up removes.
TEST_F(SafeFileTest, AFaultAtAnyPointKeepsTheOldFile)
{
    const size_t chunk = 7;
    const int writes = static_cast<int>((kNew.size() + chunk - 1) / chunk);
    struct Case {
        int point;
        int writeIndex;
    };
    std::vector<Case> cases;
    for (int n = 1; n <= writes; ++n) {
        cases.push_back({kSafeFileAtWrite, n});
    }
    cases.push_back({kSafeFileAtFlush, 0});
    cases.push_back({kSafeFileAtSwap, 0});
    for (const bool stop : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "point " << c.point << " write " << c.writeIndex
                                            << (stop ? " stop" : " fail"));
            SetSafeFileFault(nullptr);
            Put(kOld);
            const CSafeFileFault fault = {c.point, c.writeIndex, stop, chunk};
            SetSafeFileFault(&fault);
            EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
            EXPECT_EQ(kOld, ReadFileText(target_));
            EXPECT_EQ(stop, Exists(temporary_));
            if (c.point == kSafeFileAtWrite) {
                EXPECT_EQ(c.writeIndex, SafeFileWriteCount());
            }
            EXPECT_EQ(stop, RemoveReplacingLeftover(target_.c_str()));
            EXPECT_FALSE(Exists(temporary_));
        }
    }
    // The same pieces without a fault give the new file.
    const CSafeFileFault pieces = {kSafeFileNoFault, 0, false, chunk};
    SetSafeFileFault(&pieces);
    Put(kNew);
    EXPECT_EQ(writes, SafeFileWriteCount());
    EXPECT_EQ(kNew, ReadFileText(target_));
}

TEST_F(SafeFileTest, AFaultBeforeTheFirstSaveLeavesNoFile)
{
    const CSafeFileFault fault = {kSafeFileAtWrite, 1, false, 0};
    SetSafeFileFault(&fault);
    EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    EXPECT_FALSE(Exists(target_));
    EXPECT_FALSE(Exists(temporary_));
}

// A leftover of a killed save does not stop the next one.
TEST_F(SafeFileTest, ALeftoverTemporaryFileIsReplaced)
{
    Put(kOld);
    const CSafeFileFault fault = {kSafeFileAtSwap, 0, true, 0};
    SetSafeFileFault(&fault);
    EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    ASSERT_EQ(kNew, ReadFileText(temporary_));
    SetFileAttributesW(temporary_.c_str(), FILE_ATTRIBUTE_READONLY);
    SetSafeFileFault(nullptr);
    Put("third");
    EXPECT_EQ("third", ReadFileText(target_));
    EXPECT_FALSE(Exists(temporary_));
}

// Places that cannot be written whatever the user's rights: the target or the temporary file's
// name taken by a folder.
TEST_F(SafeFileTest, APlaceThatCannotBeWrittenFailsAndKeepsWhatIsThere)
{
    Put(kOld);
    ASSERT_TRUE(CreateDirectoryW(temporary_.c_str(), nullptr));
    EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    EXPECT_EQ(kOld, ReadFileText(target_));
    EXPECT_TRUE(GetFileAttributesW(temporary_.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    RemoveDirectoryW(temporary_.c_str());

    Clean();
    ASSERT_TRUE(CreateDirectoryW(target_.c_str(), nullptr));
    EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target_.c_str()));
    EXPECT_TRUE(GetFileAttributesW(target_.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(Exists(temporary_));

    const std::wstring missing = folder_ + L"\\no such folder\\kowrel.ini";
    EXPECT_FALSE(WriteFileReplacing(missing.c_str(), kNew.data(), kNew.size()));
}

// A target that another program holds open for a moment is replaced once it lets go; one held
// for good keeps its old bytes and the save fails without a leftover.
TEST_F(SafeFileTest, ATargetHeldOpenIsRetriedBriefly)
{
    Put(kOld);
    HANDLE held = CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    EXPECT_EQ(kOld, ReadFileText(target_));
    EXPECT_FALSE(Exists(temporary_));

    // The other program lets go while the writer is trying again: its new file is there, beside
    // the target it cannot yet replace.
    std::thread release([this, held] {
        for (DWORD start = GetTickCount(); !Exists(temporary_) && GetTickCount() - start < 5000;) {
            Sleep(1);
        }
        CloseHandle(held);
    });
    const bool saved = WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size());
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(kNew, ReadFileText(target_));
}

// A file the user marked (hidden, archived) is replaced in place and keeps the marks; its
// creation time stays too. A file that does not exist yet is made by the rename.
TEST_F(SafeFileTest, AReplacedFileKeepsItsAttributes)
{
    Put(kOld);
    ASSERT_TRUE(SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    FILETIME made = {};
    HANDLE file = CreateFileW(target_.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    GetFileTime(file, &made, nullptr, nullptr);
    CloseHandle(file);
    Sleep(20);
    ASSERT_TRUE(WriteFileReplacing(target_.c_str(), kNew.data(), kNew.size()));
    EXPECT_EQ(kNew, ReadFileText(target_));
    EXPECT_FALSE(Exists(temporary_));
    // Under Wine the writer renames (Wine's ReplaceFileW is no single step): the rest holds on Windows.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        GTEST_SKIP() << "under Wine a replace is a rename, which keeps neither attributes nor the creation time";
    }
    EXPECT_TRUE(GetFileAttributesW(target_.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    FILETIME now = {};
    file = CreateFileW(target_.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, &now, nullptr, nullptr);
    CloseHandle(file);
    EXPECT_EQ(0, CompareFileTime(&made, &now));
}

TEST(SafeFilePathTest, TemporaryNameIsBesideTheTarget)
{
    wchar_t temporary[64];
    ASSERT_TRUE(ReplacingTemporaryPath(L"C:\\a b\\kowrel.ini", temporary, 64));
    EXPECT_STREQ(L"C:\\a b\\kowrel.ini.tmp-kowrel", temporary);
    EXPECT_TRUE(ReplacingTemporaryPath(L"C:\\k.ini", temporary, 20));    // 19 characters and the end
    EXPECT_FALSE(ReplacingTemporaryPath(L"C:\\k.ini", temporary, 19));
    EXPECT_STREQ(L"", temporary);
    EXPECT_FALSE(ReplacingTemporaryPath(L"", temporary, 64));
}

} // namespace
