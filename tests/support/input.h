// Real input for window tests: the cursor, mouse buttons and keys, through SetCursorPos and SendInput.
#pragma once
#include <windows.h>
#include <string>

void MoveCursor(int x, int y);
// Whether the thread's loop has taken a mouse message at (x, y) (screen pixels) since the last move
// there: the moves and presses above are then in the program's hands. Tests wait on it rather
// than for a fixed time.
bool MouseSeenAt(int x, int y);
// How many key releases the thread's loop has taken.
unsigned long KeyReleasesSeen();
// A real mouse move to (x, y) through SendInput, as a mouse reports it: under a Wine virtual
// desktop a window holding the capture hears of it where SetCursorPos may not reach it.
void MoveMouseTo(int x, int y);
// A button event that carries its place (MOUSEEVENTF_LEFTDOWN, ...): it lands at (x, y) even
// where a late crossing event has set the window system's cursor back.
void MouseButtonAt(int x, int y, DWORD flag);
void MouseButton(DWORD flag);       // MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, ...
// Turns the wheel by whole notches (negative: towards the user), one event per notch.
void Wheel(int notches);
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
