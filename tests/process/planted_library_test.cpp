// Libraries planted beside kowrel.exe under the names of system libraries (a Downloads folder
// with a stranger's DLLs), with Wine told to prefer a library of the program's folder as Windows'
// search order does for every library that is not a known system one.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>
#include "process/process_runner.h"
#include "res/resource.h"

namespace {

const wchar_t* const kPlanted[] = {
    L"uxtheme.dll", L"msimg32.dll", L"version.dll", L"dwmapi.dll", L"comctl32.dll",
    L"comdlg32.dll", L"shell32.dll", L"shlwapi.dll", L"shcore.dll", L"winspool.drv",
};

// The planted libraries beside a copy of the program; returns the copy's folder.
std::wstring PlantBeside(const std::wstring& exe)
{
    const std::wstring folder = FolderOf(exe);
    for (const wchar_t* name : kPlanted) {
        EXPECT_TRUE(CopyFileW((BuildFolder() + L"\\planted\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE))
            << testing::PrintToString(std::wstring(name));
    }
    return folder;
}

std::wstring Overrides()
{
    wchar_t text[1024] = L"";
    GetEnvironmentVariableW(L"WINEDLLOVERRIDES", text, 1024);
    return text;
}

// Runs a copy of the probe in a fresh folder with the planted libraries, loading names; gives back
// the planted libraries that it loaded.
std::vector<std::wstring> ProbeLoads(const std::wstring& name, const std::vector<const wchar_t*>& names);

std::vector<std::wstring> LoadedFrom(const std::wstring& folder)
{
    std::vector<std::wstring> loaded;
    for (const wchar_t* name : kPlanted) {
        if (Exists(folder + L"\\" + name + L".loaded")) {
            loaded.push_back(name);
        }
    }
    return loaded;
}

// process_tests runs with WINEDLLOVERRIDES naming these libraries "n,b" (Wine reads it when a
// process starts, from the environment it was started with; tests/CMakeLists.txt).
// The baseline: a plain program in that folder that loads the names the ordinary way takes every
// planted library. Kowrel, started there, takes none: not at start, not with the settings dialog,
// not when the colour picker opens.
TEST(PlantedLibraries, NoneIsLoadedByKowrelWhileAPlainProgramTakesThemAll)
{
    CUserFolder user(L"planted-user");
    const std::vector<const wchar_t*> all(std::begin(kPlanted), std::end(kPlanted));
    const std::vector<std::wstring> baseline = ProbeLoads(L"planted-probe", all);
    EXPECT_EQ(all.size(), baseline.size())
        << "the plain program took only " << testing::PrintToString(baseline)
        << ": is WINEDLLOVERRIDES set as tests/CMakeLists.txt sets it? It is "
        << testing::PrintToString(Overrides());
    // What the loader takes before any line of a program that imports the window system.
    const std::vector<std::wstring> beforeFirstLine = ProbeLoads(L"planted-start", {});
    std::printf("planted libraries the loader takes before the first line: %s\n",
                testing::PrintToString(beforeFirstLine).c_str());

    const std::wstring exe = FreshProgram(L"planted");
    const std::wstring folder = PlantBeside(exe);
    // The settings dialog opens on its each-point page, where the colour buttons are.
    PutBytes(IniOf(exe), "[Kowrel]\r\nOptionPage=1\r\n");
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel) << "started with " << testing::PrintToString(LoadedFrom(folder));
    PostMessageW(panel, WM_COMMAND, IDM_SETTINGS, 0);
    HWND colour = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return FindDialogWith(run.pi.dwProcessId, IDC_COLOR_A, &colour) != nullptr; }, 5000));
    PostMessageW(colour, BM_CLICK, 0, 0);
    HWND define = nullptr;
    HWND picker = nullptr;
    const int kPickerDefine = 719;    // "Define custom colours >>", shown while the picker is small
    EXPECT_TRUE(WaitUntil([&] { return (picker = FindDialogWith(run.pi.dwProcessId, kPickerDefine, &define)) != nullptr; }, 5000))
        << "the colour picker did not open";
    if (picker) {
        PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
        WaitUntil([&] { return FindDialogWith(run.pi.dwProcessId, kPickerDefine, &define) == nullptr; }, 3000);
    }
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(beforeFirstLine, LoadedFrom(folder)) << "loaded by Kowrel after its first line";
}

std::vector<std::wstring> ProbeLoads(const std::wstring& name, const std::vector<const wchar_t*>& names)
{
    const std::wstring folder = BuildFolder() + L"\\program-tests\\" + name;
    RemoveTree(folder);
    CreateDirectoryW((BuildFolder() + L"\\program-tests").c_str(), nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring probe = folder + L"\\planted_probe.exe";
    EXPECT_TRUE(CopyFileW((BuildFolder() + L"\\planted\\planted_probe.exe").c_str(), probe.c_str(), FALSE));
    PlantBeside(probe);
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    std::wstring command = L"\"" + probe + L"\"";
    for (const wchar_t* library : names) {
        command += std::wstring(L" ") + library;
    }
    CProcess run;
    run.started = CreateProcessW(probe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                                 &run.pi) != FALSE;
    EXPECT_TRUE(run.started);
    Finish(run);
    return LoadedFrom(folder);
}

} // namespace
