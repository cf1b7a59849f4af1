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
        temporary_ = TemporaryOf(GetCurrentProcessId());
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

    void PutFile(const std::wstring& path, const std::string& bytes)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << Utf8(path);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        CloseHandle(file);
    }

    std::wstring TemporaryOf(DWORD processId) const { return SaveTemporaryOf(target_, processId); }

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

// This test program started suspended: a process that runs and writes nothing, until it is ended.
// Its handle stays open, so that its id is no other process's while the test looks at it.
class CIdleProcess {
public:
    CIdleProcess()
    {
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_list_tests";
        started_ = CreateProcessW(exe, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                                  &pi_) != FALSE;
    }
    virtual ~CIdleProcess()
    {
        End();
        if (started_) {
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
    }
    void End()
    {
        if (started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 3);
            WaitForSingleObject(pi_.hProcess, 10000);
        }
    }
    bool Started() const { return started_; }
    DWORD Id() const { return pi_.dwProcessId; }

private:
    PROCESS_INFORMATION pi_ = {};
    bool started_ = false;
};

// The clean-up at a start removes what saves of ended processes left, the fixed name earlier
// versions used and a read-only leftover included, and nothing else: not the temporary file of a
// process still running (another copy's save under way), not a folder, not a name that only
// looks like one.
TEST_F(SafeFileTest, OnlyTheLeftoversOfEndedProcessesAreRemoved)
{
    CIdleProcess running;
    CIdleProcess ended;
    ASSERT_TRUE(running.Started() && ended.Started());
    ended.End();
    const std::wstring upper = folder_ + L"\\KOWREL.INI.tmp-kowrel-" + std::to_wstring(ended.Id());
    struct Case {
        std::wstring name;
        bool folder;
        bool removed;
    };
    const Case cases[] = {
        {target_ + L".tmp-kowrel", false, true},
        {TemporaryOf(GetCurrentProcessId()), false, true},
        {TemporaryOf(ended.Id()), false, true},
        {upper, false, true},
        {TemporaryOf(0xFFFFFFF0u), false, true},    // an id no process has
        {TemporaryOf(running.Id()), false, false},
        {target_ + L".tmp-kowrel-", false, false},
        {target_ + L".tmp-kowrel-12x", false, false},
        {TemporaryOf(ended.Id()) + L".bak", false, false},
        {target_ + L".tmp-kowrel-42949672950", false, false},    // more digits than an id has
        {folder_ + L"\\other.ini.tmp-kowrel-" + std::to_wstring(ended.Id()), false, false},
        {target_ + L".tmp-kowrel-0", true, false},
    };
    for (const Case& c : cases) {
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryW(c.name.c_str(), nullptr));
        } else {
            PutFile(c.name, "half a save");
        }
    }
    ASSERT_TRUE(SetFileAttributesW(TemporaryOf(ended.Id()).c_str(), FILE_ATTRIBUTE_READONLY));
    Put(kOld);
    EXPECT_TRUE(RemoveReplacingLeftover(target_.c_str()));
    for (const Case& c : cases) {
        EXPECT_EQ(!c.removed, Exists(c.name)) << Utf8(c.name);
    }
    EXPECT_EQ(kOld, ReadFileText(target_));
    EXPECT_FALSE(RemoveReplacingLeftover(target_.c_str()));
    EXPECT_TRUE(Exists(TemporaryOf(running.Id())));

    // Once the other process has ended, its file is a leftover too.
    running.End();
    EXPECT_TRUE(RemoveReplacingLeftover(target_.c_str()));
    EXPECT_FALSE(Exists(TemporaryOf(running.Id())));
    for (const Case& c : cases) {
        SetFileAttributesW(c.name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(c.name.c_str());
        RemoveDirectoryW(c.name.c_str());
    }
}

TEST(SafeFilePathTest, TemporaryNameIsBesideTheTargetWithTheProcessId)
{
    wchar_t temporary[64];
    ASSERT_TRUE(ReplacingTemporaryPathOf(L"C:\\a b\\kowrel.ini", 4294967295u, temporary, 64));
    EXPECT_STREQ(L"C:\\a b\\kowrel.ini.tmp-kowrel-4294967295", temporary);
    EXPECT_TRUE(ReplacingTemporaryPathOf(L"C:\\k.ini", 0, temporary, 22));    // 21 characters and the end
    EXPECT_STREQ(L"C:\\k.ini.tmp-kowrel-0", temporary);
    EXPECT_FALSE(ReplacingTemporaryPathOf(L"C:\\k.ini", 10, temporary, 22));
    EXPECT_STREQ(L"", temporary);
    EXPECT_FALSE(ReplacingTemporaryPathOf(L"", 7, temporary, 64));

    const std::wstring own = L"C:\\k.ini.tmp-kowrel-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(ReplacingTemporaryPath(L"C:\\k.ini", temporary, 64));
    EXPECT_EQ(own, temporary);
}

} // namespace
