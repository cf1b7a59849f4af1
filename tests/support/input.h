// Real input for window tests: the cursor, mouse buttons and keys, through SetCursorPos and SendInput.
#pragma once
#include <windows.h>
#include <string>

void MoveCursor(int x, int y);
void MouseButton(DWORD flag);       // MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, ...
void Key(WORD vk, bool down);
void PressKey(WORD vk);             // down and up
// Types digits and letters as key presses.
void TypeKeys(const std::wstring& text);

// Releases the mouse buttons and the modifier keys when it goes out of scope, also when a test fails.
class CInputGuard {
public:
    CInputGuard() = default;
    CInputGuard(const CInputGuard&) = delete;
    CInputGuard& operator=(const CInputGuard&) = delete;
    ~CInputGuard();
};
