#include "core/other_windows.h"
#include <wchar.h>

namespace {

// The system's classes of short-lived popups, which are topmost on Windows but need not be
// elsewhere: a menu, its shadow, a tooltip, a combo box's drop-down list.
const wchar_t* const kPopupClasses[] = {
    L"#32768", L"SysShadow", L"tooltips_class32", L"ComboLBox", L"DropDown",
};

// Class names compare without regard to case, as the window system compares them.
bool SameClass(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b) {
        wchar_t x = *a;
        wchar_t y = *b;
        if (x >= L'A' && x <= L'Z') {
            x = static_cast<wchar_t>(x - L'A' + L'a');
        }
        if (y >= L'A' && y <= L'Z') {
            y = static_cast<wchar_t>(y - L'A' + L'a');
        }
        if (x != y) {
            return false;
        }
    }
    return *a == *b;
}

} // namespace

bool IsOrdinaryTopLevel(const wchar_t* className, LONG_PTR exStyle)
{
    if ((exStyle & WS_EX_TOPMOST) != 0) {
        return false;
    }
    if (!className) {
        return true;
    }
    for (const wchar_t* popup : kPopupClasses) {
        if (SameClass(className, popup)) {
            return false;
        }
    }
    return true;
}
