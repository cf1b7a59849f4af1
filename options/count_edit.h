// Reading and writing the numeric edits that the user types into (the panel's reference field and
// the general page's edits).
#pragma once
#include <windows.h>

// Reads a numeric edit; text too long for the buffer reads as "?", which is no number.
void ReadCountEdit(HWND dialog, int id, wchar_t* text, int capacity);
// Writes a number into an edit with the caret after it, so that typing goes on at the end.
void WriteCountEdit(HWND dialog, int id, unsigned value);
