// kowrel.exe started with a hostile [Calibrations] section: 9,999 entries, two of them with names
// of 16 M characters. It starts (the panel shows; the benchmark gives the time), takes the first
// 64 entries, and a save keeps every entry it skipped as it was.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/win_test.h"

TEST(HostileSettingsProcess, NineThousandEntriesAndHugeNamesStartAndAreKept)
{
    CUserFolder user(L"hostile-user");
    const std::wstring exe = FreshProgram(L"hostile");
    const std::wstring ini = IniOf(exe);
    std::string calibrations = "[Calibrations]\r\n";
    for (int n = 1; n <= 9999; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = n == 30 || n == 5000 ? std::string(16u << 20, 'x') : "entry " + number;
        calibrations += "Name" + number + "=" + name + "\r\nMode" + number + "=1\r\nPixels" + number + "=100\r\nValue" + number +
                        "=" + number + "\r\n";
    }
    PutBytes(ini, "[Kowrel]\r\nSnap=0\r\n" + calibrations);
    LARGE_INTEGER frequency;
    LARGE_INTEGER started;
    LARGE_INTEGER shown;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    // A generous limit for a busy machine; the benchmark measures the time.
    HWND panel = WaitPanel(run, 20000);
    QueryPerformanceCounter(&shown);
    ASSERT_TRUE(panel);
    std::printf("hostile settings: the panel showed after %.0f ms\n",
                1000.0 * static_cast<double>(shown.QuadPart - started.QuadPart) / static_cast<double>(frequency.QuadPart));
    PostMessageW(panel, WM_COMMAND, IDM_SNAP, 0);
    EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"Kowrel", L"Snap") == L"1"; }, 20000));
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run, 30000));
    // Every line of the section is there, in its order; only the file's encoding changed.
    const std::string text = IniTextAsUtf8(ReadFileText(ini));
    EXPECT_NE(std::string::npos, text.find(calibrations)) << "the section is kept whole";
}
