// The panel's reference field "基準" and where the panel's keyboard focus may be.
#pragma once
#include <windows.h>

// Every keystroke keeps scale valid; an emptied field waits for more typing and gets its text
// back when it loses the focus, 0 and numbers above 65535 are corrected at once.
void OnReferenceChanged(HWND panel);
// The reference field lost the focus: an empty field shows scale again.
void OnReferenceLeft(HWND panel);

// The first control of the panel that Tab would reach: visible, enabled, a tab stop; null if none.
HWND FirstVisibleTabStop(HWND panel);
// A hidden control never keeps the keyboard: when the focus is on a hidden control of the panel,
// it moves to the first visible tab stop (or to the panel itself when no row is shown).
void KeepFocusVisible(HWND panel);
