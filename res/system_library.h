// Libraries of the system, loaded only from the system folder: a DLL of the same name planted
// beside the program (a Downloads folder) is never loaded in its place.
#pragma once
#include <windows.h>
#include <commdlg.h>

// Every later library load in the process searches the system folder alone (and the program's
// own folder no more). Called first thing at start.
void RestrictLibrarySearch();
// Loads a library of the system folder by its file name; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
// The system's file dialog for a name to save under (GetSaveFileNameW of comdlg32 from the
// system folder, loaded when first needed); null when it cannot be had.
typedef BOOL(WINAPI* SaveFileNameFn)(OPENFILENAMEW*);
SaveFileNameFn SystemSaveFileName();
