// Test fixture for the running panel inside the test process, and small readers of its state.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "core/view.h"
#include "res/resource.h"
#include "support/input.h"
#include "support/marker_fixture.h"
#include "support/panel_harness.h"
#include "support/win_test.h"

// The text of a row's value field.
inline std::wstring Field(int row)
{
    return ItemText(g_hPanel, IDC_VALUE_FIRST + row);
}

inline bool Visible(int id)
{
    return IsWindowVisible(GetDlgItem(g_hPanel, id)) != FALSE;
}

inline RECT ClientRectOfItem(int id)
{
    RECT r;
    HWND item = GetDlgItem(g_hPanel, id);
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, g_hPanel, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A value of the settings file as the profile API reads it, whole (a folder may be long).
inline std::wstring IniValueW(const wchar_t* section, const wchar_t* key)
{
    std::wstring value(32768, L'\0');
    const DWORD length = GetPrivateProfileStringW(section, key, L"", &value[0], static_cast<DWORD>(value.size()),
                                                  TestIniPath().c_str());
    value.resize(length);
    return value;
}

// The same in UTF-8.
inline std::string IniValue(const char* section, const char* key)
{
    auto wide = [](const char* text) {
        std::wstring out(strlen(text) + 1, L'\0');
        out.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], static_cast<int>(out.size()))));
        return out.empty() ? out : out.substr(0, out.size() - 1);
    };
    const std::wstring value = IniValueW(wide(section).c_str(), wide(key).c_str());
    std::string out(value.size() * 3 + 1, '\0');
    out.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, value.c_str(), static_cast<int>(value.size()),
                                                       &out[0], static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

// A fresh state and no settings file before each test; the panel always ended after it.
class CPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        DeleteTestIni();
    }

    void TearDown() override
    {
        EndPanel();
        DeleteTestIni();
        ResetView();
    }

    void Start()
    {
        ASSERT_TRUE(StartPanel());
        ASSERT_TRUE(PumpPanel([] { return IsWindowVisible(g_hPanel) != FALSE; }));
        PumpPanelPending();
    }

    // Clicks a marker's body, which gives it the keyboard; the panel becomes the active window.
    void ClickMarker(CTen& ten)
    {
        const POINT body = MarkerBody(ten.hwnd);
        MoveCursor(body.x, body.y);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
        PumpPanel([&] { return MarkerHasTheKeys(ten.hwnd) && GetAsyncKeyState(VK_LBUTTON) >= 0; }, 2000);
    }

    CInputGuard input_;
};
