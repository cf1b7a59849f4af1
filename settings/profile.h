// The settings file: an INI file beside the program file, read at start-up and written at exit.
#pragma once
#include <windows.h>
#include <stddef.h>

class CTen;

// Room for any path Windows allows (32767 characters and the terminator).
enum { kIniPathCapacity = 32768 };

// The program file's path with the extension replaced by "ini". False when the module path was
// cut off or the result does not fit: then there is no settings file to read or write.
bool GetIniPath(wchar_t* path, size_t capacity);
// The same from a given program path (what GetIniPath does with GetModuleFileNameW's result).
bool MakeIniPath(const wchar_t* modulePath, wchar_t* path, size_t capacity);

// The area inside which the panel and the user-placed markers stay.
void GetFrameArea(RECT* area);
void LoadFramePosition(HWND panel, const wchar_t* path);
void SaveFramePosition(const wchar_t* path, const WINDOWPLACEMENT& placement);

// Reads (load true) or writes (load false) every setting, the panel position and the markers.
void ProfileSettings(HWND panel, bool load);
void ProfileTen(int markerIndex, CTen& ten, const wchar_t* path, bool load, const wchar_t* section);
