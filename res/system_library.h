// Libraries of the system, loaded only from the system folder: a DLL of the same name planted
// beside the program (a Downloads folder) is never loaded in its place.
#pragma once
#include <windows.h>

// Every later library load in the process searches the system folder alone (and the program's
// own folder no more). Called first thing at start.
void RestrictLibrarySearch();
// Loads a library of the system folder by its file name; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
// Whether the program runs under Wine rather than Windows: for what only Wine needs.
bool RunningUnderWine();
