// Where the settings live and how a save reaches the disk.
// The file beside the program (kowrel.ini next to kowrel.exe) is used unless it cannot be written:
// then the user's own file, %APPDATA%\Kowrel\kowrel.ini, takes over, started from what was read.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <string>
#include <vector>

struct CIniEdit;

// The whole file. True with no bytes when there is no such file; false when it is there but
// cannot be read (a save must then not replace it).
bool ReadSettingsBytes(const wchar_t* path, std::string* bytes);
// Applies edits to base (null: to the file's own bytes) and replaces the file with the result in
// one step (settings/safe_file.h). Nothing is written when nothing changes.
bool SaveIniEdits(const wchar_t* path, const std::vector<CIniEdit>& edits, const std::string* base);

// The settings file in use now, where saves go: beside the program, or the user's own one after a
// fallback (or from the start, see ChooseSettingsPlace). The first call of this or of
// SettingsReadPath chooses it and removes what killed saves left behind.
bool SettingsFilePath(wchar_t* path, size_t capacity);
// The file the settings are read from: the same, but for a program opened from a ZIP file whose
// own file does not exist yet, which reads the kowrel.ini that came with it.
bool SettingsReadPath(wchar_t* path, size_t capacity);
// %APPDATA%\Kowrel\kowrel.ini; false without APPDATA.
bool UserSettingsPath(wchar_t* path, size_t capacity);
// Saves every setting into the file in use. When that fails for the file beside the program, the
// save goes to the user's own file, which holds the settings from then on; when that fails as
// well, nothing more is saved in this run. False when this save reached no file.
bool SaveSettings(HWND panel);
// Once, after the first save that failed: the files that could not be written, one per line.
bool TakeSaveFailure(std::wstring* paths);
// Forgets the choice and every failure, so that the next call chooses again (for tests).
void ForgetSettingsFile();

enum { kSettingsBesideProgram = 0, kSettingsOfUser = 1 };
// The file to use at start: the user's own one for a program in the temporary folder (opened from
// inside a ZIP file), or when it exists and the file beside the program cannot be written.
int ChooseSettingsPlace(bool programInTemp, bool besideWritable, bool userFileExists, bool haveUserPath);
// True when path lies inside folder (names compared without case, short names made long).
bool IsInFolder(const wchar_t* path, const wchar_t* folder);
