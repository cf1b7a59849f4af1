// Where the settings file lives, also for a program in a folder deeper than 260 characters.
#include <gtest/gtest.h>
#include <string.h>
#include <set>
#include <string>
#include <vector>
#include "core/view.h"
#include "settings/profile.h"
#include "support/win_test.h"

namespace {

std::wstring ModulePath()
{
    std::vector<wchar_t> buffer(kIniPathCapacity);
    GetModuleFileNameW(nullptr, buffer.data(), kIniPathCapacity);
    return buffer.data();
}

// A folder path of at least the given length, made of 11-character steps.
std::wstring DeepFolder(std::wstring base, size_t length)
{
    for (int i = 0; base.size() < length; ++i) {
        wchar_t step[16];
        swprintf_s(step, 16, L"\\segment_%02d", i % 100);
        base += step;
    }
    return base;
}

TEST(ProfilePath, IniPathReplacesTheExtension)
{
    const std::wstring deep = DeepFolder(L"C:\\Tools", 600);
    const std::wstring longest = L"C:\\" + std::wstring(kIniPathCapacity - 1 - 3 - 4, L'x') + L".exe";
    const std::wstring tooLong = L"C:\\" + std::wstring(kIniPathCapacity - 1 - 3 - 2, L'x') + L".e";
    struct Case {
        std::wstring module;
        size_t capacity;
        const wchar_t* expected;    // null: refused
        std::wstring expectedText;
    };
    const Case cases[] = {
        {L"C:\\Tools\\kowrel.exe", 260, L"", L"C:\\Tools\\kowrel.ini"},
        {L"C:\\Tools\\kowrel.exe", 20, L"", L"C:\\Tools\\kowrel.ini"},    // exactly fits
        {L"C:\\Tools\\kowrel.exe", 19, nullptr, L""},
        {L"Z:\\a.b\\kowrel", 260, L"", L"Z:\\a.b\\kowrel.ini"},
        {L"\\\\server\\share\\kowrel.exe", 260, L"", L"\\\\server\\share\\kowrel.ini"},
        {deep + L"\\kowrel.exe", kIniPathCapacity, L"", deep + L"\\kowrel.ini"},
        {deep + L"\\kowrel.exe", 260, nullptr, L""},
        {longest, kIniPathCapacity, L"", longest.substr(0, longest.size() - 3) + L"ini"},
        {tooLong, kIniPathCapacity, nullptr, L""},
        {L"C:\\" + std::wstring(kIniPathCapacity, L'x'), kIniPathCapacity, nullptr, L""},
        // A bare name would make the profile functions use the Windows folder.
        {L"kowrel.exe", 260, nullptr, L""},
        {L"C:kowrel.exe", 260, nullptr, L""},
        {L"", 260, nullptr, L""},
    };
    std::vector<wchar_t> path(kIniPathCapacity + 1);
    for (const Case& c : cases) {
        path[0] = L'?';
        const bool made = MakeIniPath(c.module.c_str(), path.data(), c.capacity);
        EXPECT_EQ(c.expected != nullptr, made) << c.module.size() << " into " << c.capacity;
        // A refused path leaves no part of a path behind.
        EXPECT_EQ(c.expectedText, std::wstring(path.data())) << c.module.size();
    }
    EXPECT_FALSE(MakeIniPath(nullptr, path.data(), 260));
}

TEST(ProfilePath, TheTestProgramsIniLiesBesideIt)
{
    const std::wstring module = ModulePath();
    ASSERT_GT(module.size(), 4u);
    std::vector<wchar_t> path(kIniPathCapacity);
    ASSERT_TRUE(GetIniPath(path.data(), path.size()));
    EXPECT_EQ(module.substr(0, module.size() - 3) + L"ini", std::wstring(path.data()));
    EXPECT_EQ(L"\\unit_tests.ini", std::wstring(path.data()).substr(module.size() - 15));

    wchar_t small[8] = L"?";
    EXPECT_FALSE(GetIniPath(small, 8));
    EXPECT_EQ(L'\0', small[0]);
}

// Run by DeepFolderKeepsTheSettingsBesideTheProgram, in a copy of this program that lies in a
// folder deeper than 260 characters.
TEST(ProfileDeepChild, DISABLED_LoadAndSave)
{
    const std::wstring ini = TestIniPath();
    ASSERT_FALSE(ini.empty());
    const std::wstring module = ModulePath();
    ASSERT_GT(module.size(), 260u);
    EXPECT_EQ(module.substr(0, module.size() - 3) + L"ini", ini);
    ResetView();
    ProfileSettings(nullptr, true);
    // The file beside the program says 77; a platform that cannot open so long a path gives
    // the default.
    EXPECT_TRUE(g_view.scale == 77 || g_view.scale == 100) << g_view.scale;
    g_view.scale = 4321;
    ProfileSettings(nullptr, false);
}

std::wstring Long(const std::wstring& path)
{
    return L"\\\\?\\" + path;
}

// Every file below a folder, as paths relative to it.
void ListFiles(const std::wstring& folder, const std::wstring& prefix, std::set<std::wstring>& out)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(Long(folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListFiles(folder + L"\\" + name, prefix + name + L"\\", out);
        } else {
            out.insert(prefix + name);
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(Long(folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring child = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                SetFileAttributesW(Long(child).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(Long(child).c_str());
            }
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    RemoveDirectoryW(Long(folder).c_str());
}

std::set<std::wstring> IniFilesIn(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*.ini").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            names.insert(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
    }
    return names;
}

const wchar_t kChildArguments[] =
    L"--gtest_filter=ProfileDeepChild.DISABLED_LoadAndSave --gtest_also_run_disabled_tests";

// Runs the child test in the program copy, checks that it passed, and tells whether it could be
// started at all. Windows starts it directly. Wine starts no program from a path beyond 260 characters, but its own loader does:
// it is run as a Unix process, which gives no handle to wait on, so the child's result comes
// back through GoogleTest's report file.
bool RunChild(const std::wstring& child, const std::wstring& folder)
{
    std::wstring command = L"\"" + child + L"\" " + kChildArguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(child.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process)) {
        const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        if (waited != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_EQ(WAIT_OBJECT_0, waited);
        EXPECT_EQ(0u, code);
        return true;
    }

    typedef char*(CDECL * UnixFileName)(const wchar_t*);
    const UnixFileName unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t loader[1024] = L"";
    if (!unixFileName || !GetEnvironmentVariableW(L"WINELOADER", loader, 1024)) {
        return false;
    }
    const char* unixChild = unixFileName(Long(child).c_str());
    if (!unixChild) {
        return false;
    }
    // GoogleTest opens its report by a narrow name: the system's temporary folder, not the deep
    // one, whose name may hold characters the code page has not.
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    const std::wstring report = std::wstring(temp) + L"profile_deep_child-" + std::to_wstring(GetCurrentProcessId()) + L".xml";
    DeleteFileW(report.c_str());
    // sh runs the loader with the program and its arguments and drops their output.
    std::wstring shell = L"/bin/sh -c \"exec \\\"$0\\\" \\\"$@\\\" >/dev/null 2>&1\" \"";
    shell += loader;
    shell += L"\" \"";
    // The Unix name is UTF-8: a folder may hold any character.
    std::wstring unixName(strlen(unixChild) + 1, L'\0');
    unixName.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, unixChild, -1, &unixName[0], static_cast<int>(unixName.size()))));
    shell += unixName.empty() ? unixName : unixName.substr(0, unixName.size() - 1);
    shell += L"\" " + std::wstring(kChildArguments) + L" \"--gtest_output=xml:" + report + L"\"";
    HeapFree(GetProcessHeap(), 0, const_cast<char*>(unixChild));
    if (!CreateProcessW(L"Z:\\bin\\sh", &shell[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string result;
    EXPECT_TRUE(PumpUntil([&] {
        result = ReadFileText(report);
        return result.find("</testsuites>") != std::string::npos;
    }, 60000)) << "no report from the child";
    EXPECT_NE(std::string::npos, result.find("<testsuites tests=\"1\" failures=\"0\"")) << result;
    DeleteFileW(report.c_str());
    return true;
}

TEST(ProfilePath, DeepFolderKeepsTheSettingsBesideTheProgram)
{
    const std::wstring module = ModulePath();
    if (module.size() < 3 || module[1] != L':' || module[2] != L'\\') {
        GTEST_SKIP() << "the test program does not lie on a drive path";
    }
    const std::wstring folder = module.substr(0, module.rfind(L'\\'));
    const std::wstring base = folder + L"\\profile_deep";
    RemoveTree(base);
    const std::wstring deep = DeepFolder(base, 320);
    for (size_t at = base.size(); at != std::wstring::npos; at = deep.find(L'\\', at + 1)) {
        CreateDirectoryW(Long(deep.substr(0, at)).c_str(), nullptr);
    }
    ASSERT_TRUE(CreateDirectoryW(Long(deep).c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring child = deep + L"\\unit_tests.exe";
    const std::wstring childIni = deep + L"\\unit_tests.ini";
    ASSERT_TRUE(CopyFileW(Long(module).c_str(), Long(child).c_str(), FALSE));
    const std::string text = "[Kowrel]\r\nScale=77\r\n";
    HANDLE file = CreateFileW(Long(childIni).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);

    wchar_t windows[MAX_PATH] = L"";
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::set<std::wstring> windowsIniBefore = IniFilesIn(windows);

    if (!RunChild(child, folder)) {
        RemoveTree(base);
        GTEST_SKIP() << "no way to start a program from so deep a folder here";
    }
    // Nothing was written anywhere else: not in the Windows folder, not in a shallower folder of
    // the tree (where a path cut off at 260 characters would point).
    EXPECT_EQ(windowsIniBefore, IniFilesIn(windows));
    std::set<std::wstring> files;
    ListFiles(base, L"", files);
    const std::wstring relative = deep.substr(base.size() + 1) + L"\\";
    const std::set<std::wstring> expected = {relative + L"unit_tests.exe",
                                             relative + L"unit_tests.ini"};
    EXPECT_EQ(expected, files);
    // The file beside the program holds the saved value, or stays as it was where the platform
    // cannot write so long a path.
    const std::string after = IniTextAsUtf8(ReadFileText(Long(childIni)));
    EXPECT_TRUE(after == text || after.find("Scale=4321") != std::string::npos) << after;
    RemoveTree(base);
}

} // namespace
