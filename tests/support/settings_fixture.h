// Test fixture for the settings dialog: a fresh g_view, a stand-in panel as owner, and the dialog
// always closed again, also when a test fails.
#pragma once
#include <gtest/gtest.h>
#include "app/apply.h"
#include "core/view.h"
#include "options/each_point_page.h"
#include "options/settings_frame.h"
#include "options/tooltip.h"
#include "options/general_page.h"
#include "res/resource.h"
#include "support/settings_owner.h"
#include "support/win_test.h"

class SettingsDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetView();
        owner = CreateSettingsOwner();
        ASSERT_NE(nullptr, owner);
    }

    void TearDown() override
    {
        DestroySettingsOwner(owner);
        PumpPending(20);
        ResetView();
    }

    // Opens the dialog from the current g_view; returns the frame.
    HWND Open()
    {
        OpenSettings(owner);
        return g_hSettingsDlg;
    }

    void Close()
    {
        CloseSettings(owner);
    }

    // Builds the general page anew from its record, as a switch to the other tab and back does.
    HWND RebuildGeneralPage()
    {
        SwitchSettingsTab(1);
        SwitchSettingsTab(0);
        return SettingsPage();
    }

    HWND owner = nullptr;
};
