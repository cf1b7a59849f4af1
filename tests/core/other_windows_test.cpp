// Which other programs' windows Kowrel raises its own over: ordinary windows only.
#include <gtest/gtest.h>
#include <string>
#include "core/other_windows.h"

TEST(OtherWindows, OnlyOrdinaryWindowsAreAnsweredNeverMenusTooltipsDropDownsOrTopmostWindows)
{
    const struct {
        const wchar_t* className;
        LONG_PTR exStyle;
        bool ordinary;
    } cases[] = {
        {L"Notepad", 0, true},
        {L"KowrelTestCover", WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, true},
        {L"Palette", WS_EX_TOOLWINDOW, true},           // a floating tool window of a program
        {L"Notepad", WS_EX_TOPMOST, false},             // "always on top"
        {L"#32768", 0, false},                          // a menu, topmost or not
        {L"#32768", WS_EX_TOPMOST | WS_EX_TOOLWINDOW, false},
        {L"SysShadow", 0, false},
        {L"tooltips_class32", 0, false},
        {L"TOOLTIPS_CLASS32", 0, false},                // class names ignore case
        {L"ComboLBox", WS_EX_TOOLWINDOW, false},        // a combo box's drop-down list
        {L"combolbox", 0, false},
        {L"DropDown", 0, false},
        {L"ComboLBoxes", 0, true},                      // only the whole name counts
        {L"#3276", 0, true},
        {nullptr, 0, true},
        {nullptr, WS_EX_TOPMOST, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ordinary, IsOrdinaryTopLevel(c.className, c.exStyle))
            << (c.className ? testing::PrintToString(std::wstring(c.className)) : "null") << " " << c.exStyle;
    }
}
