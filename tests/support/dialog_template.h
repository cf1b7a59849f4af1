// Reads a DLGTEMPLATEEX resource of the test program, as the dialog manager would.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct CTemplateItem {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    int id;
    std::wstring className;   // ordinal classes as their names ("Button", "Edit", "Static", ...)
    std::wstring text;        // an ordinal text (an icon id) as "#107"
};

struct CDialogTemplate {
    bool valid = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring menu;        // "#109" for an ordinal, empty for none
    std::wstring className;
    std::wstring caption;
    WORD pointSize = 0;
    std::wstring typeface;
    std::vector<CTemplateItem> items;
};

// Template id in the language the program uses now, or in the language given.
CDialogTemplate LoadDialogTemplate(int id);
CDialogTemplate LoadDialogTemplate(int id, LANGID language);
