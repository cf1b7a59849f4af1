// Test fixture for the running panel inside the test process, and small readers of its state.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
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

// Waits until no marker blinks any more (they blink as the panel starts).
inline bool MarkersSteady(DWORD timeoutMs = 5000)
{
    return PumpPanel([] {
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->blinkCount > 0) {
                return false;
            }
        }
        return true;
    }, timeoutMs);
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

inline std::string IniValue(const char* section, const char* key)
{
    char value[64] = "";
    char path[MAX_PATH * 4] = "";
    WideCharToMultiByte(CP_ACP, 0, TestIniPath().c_str(), -1, path, sizeof(path), nullptr, nullptr);
    GetPrivateProfileStringA(section, key, "", value, sizeof(value), path);
    return value;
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
        PumpPanel([] { return false; }, 50);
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
