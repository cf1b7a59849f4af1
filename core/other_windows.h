// Which of other programs' top-level windows Kowrel answers by putting its own in front again:
// ordinary windows only. Menus, tooltips, drop-down lists and every other topmost window stay in
// front of Kowrel's. Values in, values out.
#pragma once
#include <windows.h>

// Whether a shown top-level window of another program, of this window class and extended
// style, is an ordinary window.
bool IsOrdinaryTopLevel(const wchar_t* className, LONG_PTR exStyle);
