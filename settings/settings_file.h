// Where the settings live and how a save reaches the disk.
// The file beside the program (kowrel.ini next to kowrel.exe) is used unless a save to it fails:
// then the user's own file, kowrel.ini in the folder Kowrel of the roaming application data
// folder, takes over, started from what was read, and stays in use while it is the newer of the
// two. Nothing is written at start: whether a folder can be written is found out by the first
// save that needs it.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <string>
#include <vector>

struct CIniEdit;

// Room for any path Windows allows (32767 characters and the terminator).
enum { kIniPathCapacity = 32768 };

// The program file's path with the extension replaced by "ini". False when the module path was
// cut off or the result does not fit: then there is no settings file to read or write.
bool GetIniPath(wchar_t* path, size_t capacity);
// The same from a given program path (what GetIniPath does with GetModuleFileNameW's result).
// False also for a path without a folder, which the profile functions would look for in the
// Windows folder.
bool MakeIniPath(const wchar_t* modulePath, wchar_t* path, size_t capacity);

// The whole file. True with no bytes when there is no such file; false when it is there but
// cannot be read (a save must then not replace it). A file held by another program for a moment
// is tried again for a short while.
bool ReadSettingsBytes(const wchar_t* path, std::string* bytes);
// Applies edits to base (null: to the file's own bytes) and replaces the file with the result in
// one step (settings/safe_file.h). Nothing is written when nothing changes.
bool SaveIniEdits(const wchar_t* path, const std::vector<CIniEdit>& edits, const std::string* base);

// The settings file in use now, where saves go: beside the program, or the user's own one after a
// fallback (or from the start, see ChooseSettingsPlace). It changes when a failed save moves the
// settings to the user's own file: whatever is kept beside the settings (the results) asks again
// at every save. The first call of this or of SettingsReadPath chooses the file and removes what
// killed saves left behind.
bool SettingsFilePath(wchar_t* path, size_t capacity);
// The folder of SettingsFilePath, with its final backslash; empty when there is none. It changes
// with SettingsFilePath.
std::wstring SettingsFolderInUse();
// The file the settings are read from: the same, but for a program opened from a ZIP file whose
// own file does not exist yet, which reads the kowrel.ini that came with it.
bool SettingsReadPath(wchar_t* path, size_t capacity);
// kowrel.ini in the folder Kowrel of the user's roaming application data folder (the known folder
// RoamingAppData, from shell32 of the system folder); false when the system gives no such folder.
bool UserSettingsPath(wchar_t* path, size_t capacity);
// Saves every setting into the file in use. When that fails for the file beside the program, the
// save goes to the user's own file, which holds the settings from then on (an earlier user's file
// that was not read is kept as kowrel.ini.bak first); when that fails as well, nothing more is
// saved in this run. False when this save reached no file. save writes the settings into a file,
// editing base's bytes (null: the file's own), as the profile does (SaveProfileTo).
typedef bool (*CProfileSave)(HWND panel, const wchar_t* path, const std::string* base);
bool SaveSettings(HWND panel, CProfileSave save);
// The settings file was there at start but could not be read (error: why): this run saves nothing,
// neither into it nor in its place, where the settings it holds would be hidden by defaults. The
// first save reports it.
void NoteSettingsUnreadable(const wchar_t* path, DWORD error);

// What the first failed save found, reported once.
struct CSaveFailure {
    std::vector<std::wstring> files;    // the files that could not be written (or read), in order
    std::vector<DWORD> errors;          // why, for each: a system error code
    std::wstring movedTo;               // the user's own file that holds the settings from now on;
                                        // empty when none took over
    bool unread;                        // files[0] could not be read at start: nothing is saved
};
// Once, after the first save that failed.
bool TakeSaveFailure(CSaveFailure* failure);
// Forgets the choice and every failure, so that the next call chooses again (for tests).
void ForgetSettingsFile();
// For tests: the folder that stands for the roaming application data folder (null: the system's).
void UseRoamingFolderForTests(const wchar_t* folder);

enum { kSettingsBesideProgram = 0, kSettingsOfUser = 1 };
// The file to use at start: the user's own one for a program in the temporary folder (opened from
// inside a ZIP file); when it exists and is newer than the file beside the program (or that one
// is missing); or when it exists and the file beside the program cannot be written, as far as can
// be told without writing (read-only, or its folder's access rights).
int ChooseSettingsPlace(bool programInTemp, bool userFileExists, bool userFileNewer, bool besideMayBeWritten,
                        bool haveUserPath);
// True when path lies inside folder (names compared without case, short names made long).
bool IsInFolder(const wchar_t* path, const wchar_t* folder);
