// The settings file's keys as each part of the settings reads and writes them: while the settings
// are loaded, from the file read once; while they are saved, gathered into the save's one write of
// the whole file; otherwise straight from the file and, as safely, into it.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CIniSections;
struct CIniEdit;

// A number key as GetPrivateProfileIntW reads it (settings/ini_sections.h); fallback when missing
// or when path is null (without a settings file every value is its default).
UINT ReadProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, UINT fallback);
// A text key as GetPrivateProfileStringW reads it, from the file being loaded when path is that
// one; empty when missing or when path is null.
std::wstring ReadProfileText(const wchar_t* path, const wchar_t* section, const wchar_t* key);
// The file being loaded, read once, when path is that file; null otherwise.
const CIniSections* LoadingSections(const wchar_t* path);
// One key written, or taken out, by the parts of the settings that keep their own sections: inside
// a save they join its one write of the whole file; outside one they are saved at once, as safely.
// Nothing without a path.
void EditProfileKey(const wchar_t* path, const CIniEdit& edit);
void WriteProfileText(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* text);
void EraseProfileKey(const wchar_t* path, const wchar_t* section, const wchar_t* key);

// A load reads its file's keys from sections, a save gathers its keys into edits, until the one
// returned (the load or save around it, or null) is put back.
CIniSections* LoadFromSections(CIniSections* sections);
std::vector<CIniEdit>* SaveIntoEdits(std::vector<CIniEdit>* edits);

// A signed value outside low..high becomes fallback.
int InRangeOr(int value, int low, int high, int fallback);
