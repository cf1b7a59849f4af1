// At exit with rows that no file has: the question whether to try again, save them in another
// file, or exit without them.
#pragma once
#include <windows.h>

// Writes the waiting rows; while that fails, asks (owned by owner). True when the program may end:
// the rows are saved, saved elsewhere, or the user let them go. False when the question was
// closed (Esc, the close box): the program goes on, the rows still waiting.
bool KeepResultsForExit(HWND owner);

// What the question gave: one of the three buttons' ids, or IDCANCEL.
INT_PTR AskAboutUnsavedResults(HWND owner);
